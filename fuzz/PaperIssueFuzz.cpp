// A printed-paper issue reply, read as the answer for a day asked for and as the latest issue,
// stored, and read back from the store within the bounds of one day.

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Paper/PaperIssueReader.h"

#include "support/FuzzProcess.h"

#include <cstddef>
#include <cstdint>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);
    for (const char* asked : { "2016-03-05", "" }) {
        const auto result = PaperIssueReader::read(body, asked);
        check(!result.success || !result.pages.empty(), "a success carries a page");
        check(result.pages.size() <= PaperlistEntity::kMaxPagesPerDay, "a day keeps its bound of pages");
        for (const auto& page : result.pages)
            check(page && page->areas.size() <= PaperlistEntity::kMaxAreasPerPage, "a page keeps its bound of areas");
        (void)PaperIssueReader::store(result);
        if (!result.success || result.day.empty())
            continue;
        auto& database = DataBaseOperations::shareInst();
        const auto stored = database.getPaperListInfoAction(result.day);
        check(stored.size() == result.pages.size(), "the stored day has the reply's pages");
        check(database.getPaperAreaInfoAction_showTime(result.day).size()
                <= PaperlistEntity::kMaxPagesPerDay * PaperlistEntity::kMaxAreasPerPage,
            "the stored day reads back within its bounds");
    }
    return 0;
}
