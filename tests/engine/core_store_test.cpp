#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("menagerie-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        store().setDirectory(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    // A fresh read from disk, as after a restart.
    void restart() { store().setDirectory(dir); }
    std::string fileText() {
        std::ifstream in(dir / "store.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir;
};

TEST_F(Store, MissingKeysReadAsTheirDefaults) {
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 0);
    EXPECT_TRUE(store().getBoolForKey("sound_flag", true));
    EXPECT_FALSE(fs::exists(dir / "store.json")) << "reading alone writes nothing";
}

TEST_F(Store, ValuesSurviveARestart) {
    ASSERT_TRUE(store().setIntegerForKey("coinNum", 42));
    ASSERT_TRUE(store().setBoolForKey("sound_flag", false));
    ASSERT_TRUE(store().setStringForKey("name", "Lulu"));
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 42);
    EXPECT_FALSE(store().getBoolForKey("sound_flag", true));
    EXPECT_EQ(store().getStringForKey("name"), "Lulu");
}

TEST_F(Store, AValueOfAnotherTypeReadsAsTheDefault) {
    store().setStringForKey("coinNum", "lots");
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 7), 7);
}

TEST_F(Store, CorruptFileReadsAsDefaultsAndIsLeftAloneUntilTheNextWrite) {
    fs::create_directories(dir);
    { std::ofstream(dir / "store.json") << "{\"coinNum\": 12, "; }
    restart();
    testing::internal::CaptureStderr();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 0);
    EXPECT_TRUE(store().getBoolForKey("sound_flag", true));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unreadable"), std::string::npos);
    EXPECT_EQ(err.find("unreadable"), err.rfind("unreadable")) << "one warning only";
    EXPECT_EQ(fileText(), "{\"coinNum\": 12, ");
    store().setIntegerForKey("coinNum", 3);
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 3);
}

TEST_F(Store, InterruptedWriteLeavesTheOldStore) {
    store().setIntegerForKey("coinNum", 10);
    // A crash mid-write leaves a half-written temporary file behind.
    { std::ofstream(dir / "store.json.tmp") << "{\"coinNum\": 99"; }
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 10);
    // The next write replaces the leftover and lands whole.
    store().setIntegerForKey("coinNum", 11);
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 11);
    EXPECT_FALSE(fs::exists(dir / "store.json.tmp"));
}

TEST_F(Store, FailedWriteKeepsTheFileAndTheValueInMemory) {
    store().setIntegerForKey("coinNum", 10);
    fs::create_directories(dir / "store.json.tmp");  // the temporary file cannot be made
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store().setIntegerForKey("coinNum", 20));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not save"), std::string::npos);
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 20);
    fs::remove_all(dir / "store.json.tmp");
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 10);
}

TEST(StoreLocation, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), fs::path("/tmp/xdg-test/menagerie"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_NE(KeyValueStore::defaultDirectory().string().find(".local/share/menagerie"), std::string::npos);
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
