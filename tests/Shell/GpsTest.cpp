/*
 * Drives a Gps against fake location services on a manual clock and compares what its delegate
 * hears with expected text lines. The fixture starts one fix in SetUp, so a test begins with that
 * fix running and then lets it succeed, fail, time out or stop. A successful reading leads to a
 * geocoding request, which the test answers by hand, and the district found ends up in the user
 * defaults. The last test needs no fixture, because it calls the static district rule directly.
 */
#include "Shell/Gps.h"

#include "platform/base/UserDefaults.h"
#include "support/FakeLocationServices.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;
using testsupport::placemark;

namespace {

// What Gps tells its owner, as lines.
struct Owner final : GotDesiredGps {
    Lines said;
    void gotDesiredGps(const GpsPoint& point) override
    {
        // std::to_string writes six decimals, so the text is cut: 36.65 gives "36.650000" and then
        // "36.65". A missing value would show as "-1.00" or "-1.0", which keeps it apart from a
        // real zero.
        said.push_back("gps " + std::to_string(point.latitude.value_or(-1)).substr(0, 5) + " "
            + std::to_string(point.accuracy.value_or(-1)).substr(0, 4));
    }
    void gotPlace(const std::optional<std::string>& city) override { said.push_back("place " + city.value_or("(none)")); }
    void gotDesiredGpsFailed() override { said.push_back("failed"); }
};

struct GpsFix : ::testing::Test {
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::FakeLocationServices> services = testsupport::FakeLocationServices::install();
    std::shared_ptr<Gps> gps = std::make_shared<Gps>();
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();

    void SetUp() override
    {
        gps->delegate = owner;
        gps->Accuracy = 100;
        gps->timeout = 8;
        gps->startGPSTrack();
    }
    // The accuracy of 30 lies within the 100 set in SetUp, and the timestamp is the manual clock's
    // present time.
    void fix() { services->lastService()->update({ .latitude = 36.65, .longitude = 117.12, .horizontalAccuracy = 30, .timestamp = process.loop().now() }); }
    std::string subLocation() { return base::UserDefaults::standard().string(Gps::kCurrentSubLocationKey); }
};

TEST_F(GpsFix, AFixIsReportedThenGeocodedAndItsDistrictStored)
{
    fix();
    EXPECT_EQ(owner->said, Lines { "gps 36.65 30.0" });
    ASSERT_EQ(services->lastGeocoder()->requests.size(), 1u);
    EXPECT_DOUBLE_EQ(services->lastGeocoder()->requests[0].location.longitude, 117.12);

    services->lastGeocoder()->answer({ placemark("济南市", "历下区") });
    EXPECT_EQ(owner->said, (Lines { "gps 36.65 30.0", "place 济南市" }));
    EXPECT_EQ(subLocation(), "历下区");
    base::UserDefaults::standard().reload();
    EXPECT_EQ(subLocation(), "历下区") << "written out at once";
}

TEST_F(GpsFix, ATimeOutReportsAZeroPointAndAsksForNoPlace)
{
    base::UserDefaults::standard().set(Gps::kCurrentSubLocationKey, "市南区");
    // This reaches the timeout of 8 with no reading. The expected zeros are values that are
    // present, since missing ones would print as -1.
    process.advance(8);
    EXPECT_EQ(owner->said, Lines { "gps 0.000 0.00" });
    EXPECT_TRUE(services->geocoders.empty());
    EXPECT_EQ(subLocation(), "市南区");
}

TEST_F(GpsFix, AFailedFixIsReportedOnce)
{
    process.advance(3);
    services->lastService()->failWith();
    // The clock goes from 3 to 13, past the timeout of 8, so a timer left running would add a
    // second line.
    process.advance(10);
    EXPECT_EQ(owner->said, Lines { "failed" });
}

TEST_F(GpsFix, StoppingARunningFixReportsNothing)
{
    gps->stopGPSTrack();
    fix();
    process.advance(10);
    EXPECT_TRUE(owner->said.empty());
}

TEST_F(GpsFix, DestroyingTheGpsStopsItsFix)
{
    auto* service = services->lastService();
    gps.reset();
    // The service is read after the Gps is gone, so the fake has to outlive it.
    EXPECT_FALSE(service->isUpdating());
    process.advance(10);
    EXPECT_TRUE(owner->said.empty());
}

TEST_F(GpsFix, PlacemarksAreTakenInOrderUntilOneHasNoCity)
{
    base::UserDefaults::standard().set(Gps::kCurrentSubLocationKey, "old");
    fix();
    owner->said.clear();
    services->lastGeocoder()->answer({ placemark("济南市", "历下区"), placemark("青岛市", "市南区") });
    EXPECT_EQ(owner->said, (Lines { "place 济南市", "place 青岛市" }));
    // Both placemarks store their district in turn, so the last one stays.
    EXPECT_EQ(subLocation(), "市南区");
    EXPECT_EQ(gps->cityLocal, "青岛市");

    // A second fix on the same Gps reuses its geocoder.
    gps->startGPSTrack();
    fix();
    owner->said.clear();
    EXPECT_EQ(services->geocoders.size(), 1u);
    services->lastGeocoder()->answer({ placemark("济南市", "天桥区"), placemark(""), placemark("青岛市", "崂山区") });
    // The placemark without a city reports "failed" and ends the walk, so the third is not
    // reported and the first one's district stays.
    EXPECT_EQ(owner->said, (Lines { "place 济南市", "failed" }));
    EXPECT_EQ(subLocation(), "天桥区");
}

TEST_F(GpsFix, AGeocodingErrorGivesNoNameAndKeepsTheDistrict)
{
    base::UserDefaults::standard().set(Gps::kCurrentSubLocationKey, "old");
    fix();
    owner->said.clear();
    services->lastGeocoder()->answer({}, services::Geocoder::ErrorNetwork);
    // An error still arrives through gotPlace, with no value, and not as a failure.
    EXPECT_EQ(owner->said, Lines { "place (none)" });
    EXPECT_EQ(subLocation(), "old");
}

TEST(Gps, TheDistrictJoinsSubLocalityAndSubAdministrativeArea)
{
    // The two parts are joined without a separator, and an empty part adds nothing.
    const struct {
        services::Placemark place;
        const char* district;
    } cases[] = {
        { placemark("济南市", "历下区"), "历下区" },
        { placemark("济南市"), "" },
        { placemark("济南市", "历下区", "济南"), "历下区济南" },
        { placemark("济南市", "", "章丘"), "章丘" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gps::districtOf(c.place), c.district);
}

}
