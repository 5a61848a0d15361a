#include "platform/base/DateFormat.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kListPattern = "yyyy-MM-dd HH:mm:ss";

// The dates of 100 list pages of 20 rows, as the server writes them: one a row, 37 minutes and
// 11 seconds apart, going back from an evening in late March (across Europe's clock change).
std::vector<std::string> listDates()
{
    std::vector<std::string> texts;
    std::time_t moment = 1711918800; // 2024-03-31 21:00 UTC
    for (int i = 0; i < 2000; ++i, moment -= 37 * 60 + 11) {
        std::tm fields {};
        gmtime_r(&moment, &fields);
        char text[80]; // room for any int the fields could hold
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
            fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
        texts.emplace_back(text);
    }
    return texts;
}

// Sets TZ while it lives (unsets it for null) and puts the previous value back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
    }
    ~ZoneScope()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
    }

private:
    std::optional<std::string> m_old;
};

void parseListDates(benchmark::State& state, const char* zone)
{
    ZoneScope scope(zone);
    auto texts = listDates();
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto date = base::DateFormat::parse(text, kListPattern);
            benchmark::DoNotOptimize(date);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

}

// 2,000 dates of the list and topic format in the machine's own zone (no TZ, as the program runs).
static void BM_ParseListDatesLocalZone(benchmark::State& state)
{
    parseListDates(state, nullptr);
}
BENCHMARK(BM_ParseListDatesLocalZone)->Unit(benchmark::kMillisecond);

// The same in named zones.
static void BM_ParseListDatesShanghai(benchmark::State& state)
{
    parseListDates(state, "Asia/Shanghai");
}
BENCHMARK(BM_ParseListDatesShanghai)->Unit(benchmark::kMillisecond);

static void BM_ParseListDatesBerlin(benchmark::State& state)
{
    parseListDates(state, "Europe/Berlin");
}
BENCHMARK(BM_ParseListDatesBerlin)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
