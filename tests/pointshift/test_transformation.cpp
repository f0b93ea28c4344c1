#include "pointshift/coordinate_transformation.hpp"
#include "pointshift/proj_data.hpp"
#include "tests/support/thrown.hpp"

#ifdef _WIN32
#include "common/core/path_rules.hpp"
#include "common/platform/executable_path.hpp"
#include "common/platform/wide_text.hpp"
#include "tests/support/default_path_limit.hpp"
#endif

#include <GeographicLib/LambertConformalConic.hpp>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// EPSG:3089, NAD83 / Kentucky Single Zone (ftUS), from its published parameters: Lambert
// conic conformal (2SP) on GRS 1980, computed by GeographicLib independently of PROJ.
struct kentucky_single_zone {
    static constexpr double a = 6378137.0;
    static constexpr double f = 1 / 298.257222101;
    static constexpr double parallel_1 = 37 + 5 / 60.0;       // 37°05′ N
    static constexpr double parallel_2 = 38 + 40 / 60.0;      // 38°40′ N
    static constexpr double origin_lat = 36 + 20 / 60.0;      // 36°20′ N
    static constexpr double origin_lon = -(85 + 45 / 60.0);   // 85°45′ W
    static constexpr double us_survey_foot = 1200.0 / 3937.0; // metres
    // The false origin as EPSG states it for this CRS, in US survey feet: 1 500 000 m and
    // 1 000 000 m (the northing given to the thousandth of a foot).
    static constexpr double false_easting = 4921250.0;
    static constexpr double false_northing = 3280833.333;

    GeographicLib::LambertConformalConic lcc{a, f, parallel_1, parallel_2, 1.0};

    pointshift::grid_point forward(double lon, double lat) const {
        double x = 0, y = 0, y_origin = 0, unused = 0;
        lcc.Forward(origin_lon, lat, lon, x, y);
        lcc.Forward(origin_lon, origin_lat, origin_lon, unused, y_origin);
        return {false_easting + x / us_survey_foot,
                false_northing + (y - y_origin) / us_survey_foot};
    }
};

class transformation_test : public ::testing::Test {
  protected:
    pointshift::coordinate_transformation transformer{pointshift::proj_search_paths()};
    kentucky_single_zone reference;
};

TEST_F(transformation_test, agrees_with_the_published_projection_in_kentucky) {
    struct place {
        const char* name;
        double lat, lon;
    };
    const place places[] = {
        {"Frankfort (the window's default)", 38.20, -84.87},
        {"false origin", kentucky_single_zone::origin_lat, kentucky_single_zone::origin_lon},
        {"Louisville", 38.2527, -85.7585},
        {"Paducah", 37.0834, -88.6000},
        {"Pikeville", 37.4793, -82.5188},
        {"Covington", 39.0837, -84.5086},
        {"Middlesboro", 36.6084, -83.7166},
    };
    for (const place& p : places) {
        const pointshift::grid_point got = transformer.forward(p.lon, p.lat);
        const pointshift::grid_point want = reference.forward(p.lon, p.lat);
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(got.easting, want.easting, 0.001);
        EXPECT_NEAR(got.northing, want.northing, 0.001);
    }
}

TEST_F(transformation_test, far_outside_the_zone_gives_what_proj_computes) {
    // No range check: the equator at Greenwich and a longitude past the antimeridian still
    // give finite numbers; an infinite input comes back infinite.
    const pointshift::grid_point greenwich = transformer.forward(0, 0);
    EXPECT_TRUE(std::isfinite(greenwich.easting) && std::isfinite(greenwich.northing));
    EXPECT_GT(greenwich.easting, 3.0e7);
    const pointshift::grid_point wrapped = transformer.forward(200, 38);
    EXPECT_TRUE(std::isfinite(wrapped.easting) && std::isfinite(wrapped.northing));
    EXPECT_TRUE(std::isinf(transformer.forward(-84.87, INFINITY).northing));
}

TEST_F(transformation_test, a_point_proj_refuses_throws_its_description_and_the_point) {
    const auto failure = test_support::thrown<pointshift::transformation_error>(
        [&] { transformer.forward(-84.87, 95); });
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->what(), "Invalid coordinate at longitude -84.87, latitude 95.0");
    // The failure doesn't stick to the transformation.
    EXPECT_NEAR(transformer.forward(-84.87, 38.2).easting, reference.forward(-84.87, 38.2).easting,
                0.001);
}

// A new empty folder for PROJ to look in, removed again after the test.
class transformation_creation : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        folder = std::filesystem::temp_directory_path() /
                 ("pointshift-no-proj-data-" + std::to_string(random()));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

TEST_F(transformation_creation, without_proj_data_fails_saying_why) {
    const std::u8string utf8 = folder.u8string();
    const auto failure = test_support::thrown<pointshift::transformation_error>([&] {
        pointshift::coordinate_transformation transformer({std::string(utf8.begin(), utf8.end())});
    });
    ASSERT_TRUE(failure);
    EXPECT_NE(std::string(failure->what()).find("proj.db"), std::string::npos) << failure->what();
}

#ifdef _WIN32

// The extended form of a full path, for the test's own calls.
std::wstring extended(const std::string& full) {
    return L"\\\\?\\" + suite::platform::wide(full);
}

// A copy of the program's folder as far as PROJ is concerned (share\proj\proj.db), deep
// enough that proj.db's path is past Windows' old limit while the program's own is not: on a
// Windows without long path support (played by default_path_limit, over this program and the
// PROJ and SQLite libraries) the transformation is still made.
TEST(proj_data, is_found_beside_a_program_in_a_deep_folder_without_long_path_support) {
    const std::wstring program = suite::platform::executable_path();
    const std::string here = suite::folder_part(suite::platform::narrow(program));
    std::random_device random;
    std::string folder = "C:\\pointshift-proj-" + std::to_string(random() % 1000000);
    std::vector<std::string> made = {folder};
    folder += "\\" + std::string(243 - folder.size() - 1, 'd'); // the program: 243 + 15
    made.push_back(folder);
    made.push_back(folder + "\\share");
    made.push_back(folder + "\\share\\proj");
    for (const std::string& step : made) {
        ASSERT_TRUE(CreateDirectoryW(extended(step).c_str(), nullptr)) << step;
    }
    const std::string database = folder + "\\share\\proj\\proj.db";
    ASSERT_TRUE(CopyFileW(extended(here + "\\share\\proj\\proj.db").c_str(),
                          extended(database).c_str(), TRUE));
    ASSERT_GE(database.size(), std::size_t{MAX_PATH});
    const std::string deep_program = folder + "\\pointshift.exe";
    ASSERT_LT(deep_program.size(), std::size_t{MAX_PATH});
    {
        const test_support::default_path_limit limit({GetModuleHandleW(nullptr),
                                                      GetModuleHandleW(L"libproj_9_1.dll"),
                                                      GetModuleHandleW(L"sqlite3.dll")});
        // The plain name is refused as it would be there: the limit reaches PROJ's calls.
        const auto refused = test_support::thrown<pointshift::transformation_error>(
            [&] { pointshift::coordinate_transformation plain({folder + "\\share\\proj"}); });
        EXPECT_TRUE(refused);
        const pointshift::coordinate_transformation transformer(
            pointshift::proj_search_paths_beside(deep_program));
        const pointshift::grid_point point = transformer.forward(-84.87, 38.2);
        const pointshift::grid_point usual =
            pointshift::coordinate_transformation(pointshift::proj_search_paths())
                .forward(-84.87, 38.2);
        EXPECT_EQ(point.easting, usual.easting);
        EXPECT_EQ(point.northing, usual.northing);
    }
    SetFileAttributesW(extended(database).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(extended(database).c_str());
    for (auto step = made.rbegin(); step != made.rend(); ++step) {
        RemoveDirectoryW(extended(*step).c_str());
    }
}

#endif

} // namespace
