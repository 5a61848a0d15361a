// The area picker's replies: the cities of the province (with the counties they carry) and the
// counties of one city, each stored and read back as the next visit draws them.

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "Shell/ChooseAreaModel.h"

#include "support/FuzzProcess.h"

#include <cstddef>
#include <cstdint>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);

    // Read and stored, then installed, as the picker does across the background queue.
    ChooseAreaModel cities { false, "济南市", "历下区" };
    (void)cities.installReply(ChooseAreaModel::storeReply(body, cities.upid, cities.getAreaType));
    check(cities.leftArray.size() <= AreaInfoEntity::kMaxPerList, "the cities keep their bound");
    ChooseAreaModel again { false, "济南市", "历下区" };
    if (again.installCached(ChooseAreaModel::readCached(again.upid, again.getAreaType, again.chooseCity, true)))
        check(again.leftArray.size() <= AreaInfoEntity::kMaxPerList, "the stored cities read back within their bound");

    (void)ChooseAreaModel::storeReply(body, "531", 1);
    check(DataBaseOperations::shareInst().getAreaInfoAction("531").size() <= AreaInfoEntity::kMaxPerList,
        "the stored counties read back within their bound");
    return 0;
}
