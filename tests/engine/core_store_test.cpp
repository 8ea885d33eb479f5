/*
 * Checks that the key-value store saves values to store.json, reads them back after a restart and
 * copes with damaged, oversized or half-written files and with a write that fails. Tests write
 * through the store or put files in its folder, call restart() to drop what is in memory, then
 * compare the values read and the files left on disk. The store is one shared instance, so the
 * fixture points it at an empty folder before each test. The tests of the default folder do
 * without the fixture and change environment variables instead.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs and tests apart. The name of a parameterised
        // test has a slash in it, so dir is then two folders deep and takes create_directories to
        // make.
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

// A store we cannot read is set aside with its bytes intact, never
// overwritten: the coins in it may still be saved by hand.
struct UnreadableCase {
    const char* name;
    std::string text;
};

class UnreadableStore : public Store, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableStore, ReadsAsDefaultsIsKeptAsBrokenWithOneWarningAndNextWriteStartsFresh) {
    fs::create_directories(dir);
    { std::ofstream(dir / "store.json", std::ios::binary) << GetParam().text; }
    restart();
    // The capture begins after restart() and must still hold the warning: the file is read at the
    // first get, not when the folder is set.
    testing::internal::CaptureStderr();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 0);
    EXPECT_TRUE(store().getBoolForKey("sound_flag", true));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unreadable"), std::string::npos) << err;
    EXPECT_EQ(err.find("unreadable"), err.rfind("unreadable")) << "one warning only";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(dir / "store.json")) << "reading alone writes nothing";
    std::ifstream broken(dir / "store.json.broken", std::ios::binary);
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print texts that may be longer
    // than kMaxBytes.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(broken), {}) == GetParam().text);
    ASSERT_TRUE(store().setIntegerForKey("coinNum", 3));
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 3);
    EXPECT_TRUE(fs::exists(dir / "store.json.broken"));
}

// Builds a valid object holding arrays nested levels deep: nested(2) gives {"coinNum": 5, "x":
// [[]]}. The object around them counts as a level too, so nested(kMaxDepth) is kMaxDepth + 1 deep.
std::string nested(std::size_t levels) {
    return "{\"coinNum\": 5, \"x\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

// The nested and oversized texts are valid JSON with a good coinNum of 5, so reading 0 shows that
// passing a limit refuses the whole file. The garbage text gives its length because it has zero
// bytes in it, where a plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStore,
    ::testing::Values(UnreadableCase{"Truncated", "{\"coinNum\": 12, "}, UnreadableCase{"Empty", ""},
                      UnreadableCase{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff junk", 17)},
                      UnreadableCase{"NotAnObject", "[1, 2, 3]"},
                      UnreadableCase{"NestedAHundredThousandDeep", nested(100000)},
                      UnreadableCase{"NestedPastTheLimit", nested(KeyValueStore::kMaxDepth)},
                      UnreadableCase{"LargerThanAnyStore",
                                     "{\"coinNum\": 5, \"pad\": \"" + std::string(KeyValueStore::kMaxBytes, 'a') + "\"}"}),
    [](const auto& p) { return std::string(p.param.name); });

// With the object around them, kMaxDepth - 2 arrays make a depth of kMaxDepth - 1, which must be
// read. The second restart checks that the store can also read back what it wrote from such nested
// values.
TEST_F(Store, NestingWithinTheLimitReadsAndWritesBack) {
    fs::create_directories(dir);
    { std::ofstream(dir / "store.json") << nested(KeyValueStore::kMaxDepth - 2); }
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 5);
    ASSERT_TRUE(store().setIntegerForKey("coinNum", 6));
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 6);
    EXPECT_FALSE(fs::exists(dir / "store.json.broken"));
}

TEST_F(Store, OnlyTheLatestBrokenStoreIsKept) {
    fs::create_directories(dir);
    for (const char* text : {"first {", "second {"}) {
        { std::ofstream(dir / "store.json") << text; }
        restart();
        testing::internal::CaptureStderr();
        // The value does not matter here; this read is what sets the broken file aside. The
        // capture keeps the expected warning out of the test output.
        store().getIntegerForKey("coinNum", 0);
        testing::internal::GetCapturedStderr();
    }
    std::ifstream broken(dir / "store.json.broken");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(broken), {}), "second {");
    // A single entry means store.json.broken alone: the second broken file took the place of the
    // first, and no store.json was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(Store, AnUnchangedValueIsNotWrittenAgain) {
    ASSERT_TRUE(store().setIntegerForKey("coinNum", 5));
    ASSERT_TRUE(store().setBoolForKey("sound_flag", true));
    // With the file gone, any write would bring it back, so its absence shows that setting equal
    // values wrote nothing. The changed value further down then writes the whole store from
    // memory, sound_flag included.
    fs::remove(dir / "store.json");
    EXPECT_TRUE(store().setIntegerForKey("coinNum", 5));
    EXPECT_TRUE(store().setBoolForKey("sound_flag", true));
    EXPECT_FALSE(fs::exists(dir / "store.json"));
    EXPECT_TRUE(store().setIntegerForKey("coinNum", 6));
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 6);
    EXPECT_TRUE(store().getBoolForKey("sound_flag", false));
}

// Numbers an int cannot hold read as the default and leave the file as it is.
class OutOfRangeInteger : public Store, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutOfRangeInteger, ReadsAsTheDefaultAndKeepsTheFile) {
    fs::create_directories(dir);
    std::string text = std::string("{\"coinNum\": ") + GetParam() + ", \"sound_flag\": false}";
    { std::ofstream(dir / "store.json") << text; }
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 7), 7);
    // Stored as false and read with a default of true, so false here shows that one unusable
    // number does not cost the other values.
    EXPECT_FALSE(store().getBoolForKey("sound_flag", true));
    EXPECT_EQ(fileText(), text);
}

// 2147483648 and -2147483649 are one past either end of a 32-bit int; the last two are the highest
// unsigned and the lowest signed 64-bit numbers. Test names may not hold a minus sign, so
// -2147483649 becomes minus2147483649.
INSTANTIATE_TEST_SUITE_P(Numbers, OutOfRangeInteger,
                         ::testing::Values("1000000000000", "2147483648", "-2147483649", "18446744073709551615",
                                           "-9223372036854775808"),
                         [](const auto& p) {
                             std::string n = p.param;
                             return (n[0] == '-' ? "minus" + n.substr(1) : n);
                         });

TEST_F(Store, TheIntegerLimitsThemselvesRead) {
    for (int v : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        ASSERT_TRUE(store().setIntegerForKey("coinNum", v));
        restart();
        EXPECT_EQ(store().getIntegerForKey("coinNum", 0), v);
    }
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

TEST_F(Store, ALeftoverTemporaryFolderDoesNotBlockSaving) {
    store().setIntegerForKey("coinNum", 10);
    // A folder with a file in it can be neither opened for writing nor deleted by a plain remove,
    // so a save that expects an ordinary file at this path would fail.
    fs::create_directories(dir / "store.json.tmp" / "inside");
    { std::ofstream(dir / "store.json.tmp" / "inside" / "file") << "x"; }
    EXPECT_TRUE(store().setIntegerForKey("coinNum", 20));
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 20);
}

TEST_F(Store, FailedWriteKeepsTheFileAndTheValueInMemory) {
    store().setIntegerForKey("coinNum", 10);
    // A full disk: no file may grow past 64 KiB while this big value is written.
    const std::string big(200000, 'x');
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. When the signal
    // is ignored, the write fails with an error that the store can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit goes down, to 65536 bytes, so it can be raised again afterwards. It
    // holds for the whole process, which is why it and the signal handler are put back before the
    // checks.
    rlimit small = old;
    small.rlim_cur = 64 << 10;
    ::setrlimit(RLIMIT_FSIZE, &small);
    testing::internal::CaptureStderr();
    bool saved = store().setStringForKey("name", big);
    std::string err = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(err.find("could not save"), std::string::npos) << err;
    // The value that could not be saved stays readable until the restart, which goes back to the
    // old file with coinNum 10 and no name.
    EXPECT_EQ(store().getStringForKey("name"), big);
    EXPECT_FALSE(fs::exists(dir / "store.json.tmp"));
    restart();
    EXPECT_EQ(store().getIntegerForKey("coinNum", 0), 10);
    EXPECT_EQ(store().getStringForKey("name", "none"), "none");
}

TEST(StoreLocation, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; old itself is used later only
    // to tell unset from empty.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), fs::path("/tmp/xdg-test/menagerie"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_NE(KeyValueStore::defaultDirectory().string().find(".local/share/menagerie"), std::string::npos);
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST(StoreLocation, WithoutHomeTheAccountsHomeNotTheCurrentFolder) {
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedHome = oldHome ? oldHome : "", savedXdg = oldXdg ? oldXdg : "";
    ::unsetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is unset above because it would otherwise decide the folder before HOME is
    // looked at. The cast gives the list a single element type, without which the loop would not
    // compile.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        if (home) ::setenv("HOME", home, 1);
        else ::unsetenv("HOME");
        fs::path d = KeyValueStore::defaultDirectory();
        EXPECT_TRUE(d.is_absolute()) << (home ? home : "(unset)") << " -> " << d;
        EXPECT_EQ(d.filename(), "menagerie");
    }
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
