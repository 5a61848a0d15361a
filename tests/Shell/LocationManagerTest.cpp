/*
 * Checks how a location request ends. LocationManager is driven through fake location services and
 * stepped time: a test starts it, feeds updates, failures or seconds, and reads the reported state
 * codes from a shared vector, 0 for an accepted position, 1 for a time-out and 2 for a failure.
 * The later tests leave the manager out and exercise the program's own location services: parsing
 * a coordinate, reporting a fixed position or a denial from the main loop, and looking up a place
 * in the shipped table.
 */
#include "Shell/LocationManager.h"

#include "platform/base/Paths.h"
#include "support/FakeLocationServices.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A LocationManager started in a process with fake location services; its reports go to `states`.
struct LocationFix : ::testing::Test {
    explicit LocationFix(testsupport::TestProcess::Environment environment = {})
        : process(std::move(environment))
    {
    }

    // Declared first, so it is built before the fakes and the manager and destroyed after them;
    // `locationAged` also reads its clock.
    testsupport::TestProcess process;
    std::shared_ptr<testsupport::FakeLocationServices> services = testsupport::FakeLocationServices::install();
    std::shared_ptr<LocationManager> manager = std::make_shared<LocationManager>();
    std::shared_ptr<std::vector<int>> states = std::make_shared<std::vector<int>>();

    struct Listener final : LocationManagerDelegate {
        std::shared_ptr<std::vector<int>> states;
        void LocationManager_ResultState(LocationManager&, int state) override { states->push_back(state); }
    };
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();

    void SetUp() override
    {
        // A new Listener has a null `states`, so the vector must be handed over before the manager
        // can report anything.
        listener->states = states;
        manager->delegate = listener;
    }
    void start(double timeout = 8) { manager->startLocationDesiredAccuracy_DistanceFilter_TimeOut(100, 0, timeout); }
    testsupport::FakeLocationService& service() { return *services->lastService(); }
    // `age` is in seconds and is taken from the loop's current time, so the same call yields a
    // later timestamp after `process.advance`.
    services::Location locationAged(double age, double accuracy = 30)
    {
        return { .latitude = 36.65, .longitude = 117.12, .horizontalAccuracy = accuracy, .timestamp = process.loop().now() - age };
    }
};

TEST_F(LocationFix, IgnoresARememberedPositionAndEndsOnTheFirstFreshOne)
{
    start();
    EXPECT_EQ(service().desiredAccuracy(), 100);
    EXPECT_EQ(service().distanceFilter(), services::LocationService::DistanceFilterNone);
    EXPECT_TRUE(service().isUpdating());

    // Neither update may end the request: the first is 30 s old, the second is fresh but has a
    // negative accuracy, which marks an invalid position.
    service().update(locationAged(30));
    service().update(locationAged(0, -1));
    EXPECT_TRUE(states->empty());
    EXPECT_TRUE(service().isUpdating());

    process.advance(2);
    // Two seconds after the start, an age of 1 s gives a timestamp 1 s after the start, so the
    // position counts as fresh.
    service().update(locationAged(1));
    EXPECT_EQ(*states, std::vector<int> { 0 });
    ASSERT_TRUE(manager->myLocation);
    EXPECT_EQ(manager->myLocation->horizontalAccuracy, 30);
    EXPECT_FALSE(service().isUpdating());

    // The time-out was cancelled: nothing more when the 8 s have passed.
    process.advance(10);
    EXPECT_EQ(*states, std::vector<int> { 0 });
}

TEST_F(LocationFix, TimesOutWithoutALocation)
{
    start();
    // 7.9 s stays just inside the 8 s limit; the next 0.1 s reaches it.
    process.advance(7.9);
    EXPECT_TRUE(states->empty());
    process.advance(0.1);
    EXPECT_EQ(*states, std::vector<int> { 1 });
    EXPECT_FALSE(manager->myLocation);
    EXPECT_FALSE(service().isUpdating());
    // A late update reaches nobody.
    service().update(locationAged(0));
    EXPECT_EQ(*states, std::vector<int> { 1 });
}

TEST_F(LocationFix, ReportsAFailureOnceAndNotTheLaterTimeOut)
{
    start();
    process.advance(3);
    service().failWith();
    // Runs to 13 s after the start, well past the 8 s time-out, which must not add a 1 behind the
    // 2.
    process.advance(10);
    EXPECT_EQ(*states, std::vector<int> { 2 });
}

TEST_F(LocationFix, WithoutATimeOutWaitsForAnUpdate)
{
    // A time-out of 0 means no limit, so even ten minutes bring no report.
    start(0);
    process.advance(600);
    EXPECT_TRUE(states->empty());
    service().update(locationAged(0));
    EXPECT_EQ(*states, std::vector<int> { 0 });
}

TEST_F(LocationFix, StoppedByTheOwnerReportsNothing)
{
    start();
    manager->stopUpdatingLocation(LocationManager::Stopped);
    EXPECT_FALSE(service().isUpdating());
    process.advance(10);
    EXPECT_TRUE(states->empty());
}

// The fix on a system version, and whether a start asks for the permission there.
struct LocationFixOnSystem : LocationFix, ::testing::WithParamInterface<std::pair<const char*, bool>> {
    // GetParam can be called this early because googletest sets the parameter before it constructs
    // the fixture.
    LocationFixOnSystem()
        : LocationFix({ .systemVersion = GetParam().first })
    {
    }
};

TEST_P(LocationFixOnSystem, AsksForPermissionFromSystemVersionEight)
{
    const auto& [version, asks] = GetParam();
    // The second start shows that the request is made again on the new service object, not just
    // once per manager.
    for (int i = 0; i < 2; ++i) {
        start();
        EXPECT_EQ(service().alwaysAuthorizationRequested(), asks) << version;
    }
    EXPECT_EQ(services->services.size(), 2u) << "each start makes a new service object";
}

// 10.3 catches a comparison of versions as text, in which "10.3" sorts before "8.0".
INSTANTIATE_TEST_SUITE_P(Versions, LocationFixOnSystem,
    ::testing::Values(std::pair { "7.1", false }, std::pair { "8.0", true }, std::pair { "10.3", true }));

// The program's own services: a fixed position or none, and the shipped place table.
TEST(LocationServices, ReadsTheCommandLinePosition)
{
    using services::LocationServices;
    auto jinan = LocationServices::parseCoordinate("36.65,117.12");
    ASSERT_TRUE(jinan);
    EXPECT_DOUBLE_EQ(jinan->latitude, 36.65);
    EXPECT_DOUBLE_EQ(jinan->longitude, 117.12);
    // The rejected forms include a missing half, a latitude above 90, a longitude above 180,
    // letters, a third number and a wrong separator.
    for (const char* bad : { "", "36.65", "36.65,", ",117", "91,0", "0,181", "a,b", "1,2,3", "36.65;117.12" })
        EXPECT_FALSE(LocationServices::parseCoordinate(bad)) << bad;
}

TEST(LocationServices, TheProgramsServiceReportsTheFixedPositionOrDenies)
{
    testsupport::TestProcess process;
    struct Listener final : services::LocationServiceDelegate {
        std::vector<services::Location> updates;
        std::vector<int> errors;
        void locationManager_didUpdateToLocation_fromLocation(services::LocationService&, const services::Location& location,
            const std::optional<services::Location>&) override { updates.push_back(location); }
        void locationManager_didFailWithError(services::LocationService&, int error) override { errors.push_back(error); }
    };
    auto listener = std::make_shared<Listener>();
    auto& locations = services::LocationServices::shared();
    EXPECT_FALSE(services::LocationService::locationServicesEnabled());

    auto off = services::LocationService::make();
    off->setDelegate(listener);
    off->startUpdatingLocation();
    EXPECT_TRUE(listener->errors.empty()) << "reported later, not inside the start";
    process.runUntilIdle();
    EXPECT_EQ(listener->errors, std::vector<int> { services::LocationService::ErrorDenied });

    locations.setFixedPosition(services::LocationServices::Coordinate { 36.07, 120.38 });
    EXPECT_TRUE(services::LocationService::locationServicesEnabled());
    auto on = services::LocationService::make();
    on->setDelegate(listener);
    on->startUpdatingLocation();
    process.runUntilIdle();
    ASSERT_EQ(listener->updates.size(), 1u);
    EXPECT_DOUBLE_EQ(listener->updates[0].latitude, 36.07);
    // A current timestamp and a non-negative accuracy are what LocationManager needs to accept a
    // position, as the tests above show.
    EXPECT_EQ(listener->updates[0].timestamp, process.loop().now());
    EXPECT_GE(listener->updates[0].horizontalAccuracy, 0);
}

TEST(LocationServices, TheShippedTableNamesTheNearestCityAndDistrict)
{
    testsupport::TestProcess process;
    const auto table = base::Paths::resource(services::LocationServices::PlacesResource, "json");
    ASSERT_TRUE(table);
    const struct {
        double latitude, longitude;
        const char* city;
        const char* district;
    } cases[] = {
        { 36.667, 117.075, "济南市", "历下区" },
        { 36.07, 120.41, "青岛市", "市南区" },
        { 35.25, 115.42, "菏泽市", "牡丹区" },
    };
    for (const auto& c : cases) {
        auto place = services::LocationServices::placeAt(*table, c.latitude, c.longitude);
        ASSERT_TRUE(place) << c.city;
        EXPECT_EQ(place->locality, c.city);
        EXPECT_EQ(place->subLocality, c.district);
        EXPECT_EQ(place->administrativeArea, "山东省");
    }
    // Beijing is far from every city of the province.
    EXPECT_FALSE(services::LocationServices::placeAt(*table, 39.90, 116.40));
}

}
