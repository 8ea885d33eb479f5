/*
 * Checks how a file name is turned into a path through the asset root and the search paths below
 * it. Each test builds a small folder tree, points the shared FileUtils at it and removes it at
 * the end. Search paths outlive a test, so they are reset before and after use.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"

using engine::FileUtils;
namespace fs = std::filesystem;

TEST(FileSearch, SearchPathsAreTriedInTheOrderAdded) {
    // The process id keeps runs at the same time apart, and remove_all clears what an earlier run
    // with the same id may have left.
    fs::path root = fs::temp_directory_path() / ("menagerie-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "common");
    fs::create_directories(root / "sound");
    std::ofstream(root / "common" / "a.png") << "common";
    std::ofstream(root / "sound" / "a.png") << "sound";
    std::ofstream(root / "sound" / "b.mp3") << "b";
    std::ofstream(root / "top.csb") << "top";
    FileUtils& f = FileUtils::getInstance();
    f.setAssetRoot(root.string());
    f.resetSearchPaths();
    f.addSearchPath("common");
    f.addSearchPath("sound");
    // Both folders hold an a.png, and common was added first.
    EXPECT_EQ(f.getContents("a.png"), "common");
    EXPECT_EQ(f.getContents("b.mp3"), "b");
    // This file is in neither search path, so the root itself must be searched too.
    EXPECT_EQ(f.getContents("top.csb"), "top");
    EXPECT_EQ(f.getContents("sound/a.png"), "sound");
    EXPECT_EQ(f.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(f.fullPathForFilename(""), "");
    f.resetSearchPaths();
    EXPECT_EQ(f.fullPathForFilename("b.mp3"), "");
    fs::remove_all(root);
}

// A root given relative to the current folder (--assets assets) must find a
// file both by its name and again by the path that lookup returned.
TEST(FileSearch, ARelativeRootFindsFilesByNameAndByTheirFoundPath) {
    fs::path base = fs::temp_directory_path() / ("menagerie-relroot-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "assets" / "common");
    std::ofstream(base / "assets" / "common" / "a.png") << "a";
    // The current folder belongs to the whole process, so it is put back before base is deleted.
    fs::path before = fs::current_path();
    fs::current_path(base);
    FileUtils& f = FileUtils::getInstance();
    f.setAssetRoot("assets/");
    f.resetSearchPaths();
    f.addSearchPath("common");
    std::string found = f.fullPathForFilename("a.png");
    EXPECT_EQ(found, (base / "assets" / "common" / "a.png").string());
    // The found path is already absolute and must not be joined to the root again.
    EXPECT_EQ(f.fullPathForFilename(found), found);
    EXPECT_EQ(f.getContents(found), "a");
    EXPECT_EQ(f.getAssetRoot(), (base / "assets").string());
    fs::current_path(before);
    f.resetSearchPaths();
    fs::remove_all(base);
}
