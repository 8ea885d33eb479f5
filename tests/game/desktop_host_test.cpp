/*
 * Pins down how the desktop host vets links, names picture files, reads its JSON link settings and
 * picks the pictures folder. Most tests call static functions of DesktopHost on small files
 * written to the temp folder, whose names carry the process id so that parallel test processes do
 * not collide. The last test installs a real host and reaches it through the HostMethods
 * singleton, as game code would. HOME and the XDG variables belong to the whole process, so a test
 * has to set each one its result depends on.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/host/HostMethods.h"
#include "host/DesktopHost.h"

namespace fs = std::filesystem;

TEST(DesktopHost, OpensOnlyWebPagesAndLocalPages) {
    struct Case {
        const char* address;
        bool safe;
    };
    const Case cases[] = {
        {"https://example.org/menagerie", true},
        {"http://example.org", true},
        {"/usr/share/menagerie/assets/host/pages/privacy.html", true},
        {"file:///home/kid/pages/more.html", true},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"relative/page.html", false},
        {"--help", false},
        {"https://", false},
        {"https://example.org\n--run", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopHost::isSafeLink(c.address), c.safe) << c.address;
}

TEST(DesktopHost, PhotosGetNewNamesInTheirFolder) {
    fs::path dir = fs::temp_directory_path() / ("menagerie-pictures-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so the folder is really
    // missing when newPicturePath is called.
    fs::remove_all(dir);
    fs::path first = DesktopHost::newPicturePath(dir);
    EXPECT_TRUE(fs::is_directory(dir)) << "made when missing";
    EXPECT_EQ(first.parent_path(), dir);
    EXPECT_EQ(first.extension(), ".png");
    // The temporary stream closes at the end of this statement, so the first name is taken on disk
    // before the second is asked for.
    std::ofstream(first) << "x";
    fs::path second = DesktopHost::newPicturePath(dir);
    EXPECT_NE(second, first) << "never an existing file";
    fs::remove_all(dir);
}

TEST(DesktopHost, LinkSettingsReadWhatIsThereAndNothingElse) {
    fs::path file = fs::temp_directory_path() / ("menagerie-host-" + std::to_string(::getpid()) + ".json");
    // Only the text entry counts: "rate" holds a number and is dropped, which leaves one link.
    std::ofstream(file) << R"({"links": {"more": "https://example.org/more", "rate": 5}})";
    auto links = DesktopHost::readLinkSettings(file);
    EXPECT_EQ(links.size(), 1u);
    EXPECT_EQ(links["more"], "https://example.org/more");
    std::ofstream(file) << "{ broken";
    EXPECT_TRUE(DesktopHost::readLinkSettings(file).empty());
    // Nested past any settings file, or huge: unreadable, and nothing walks it.
    std::ofstream(file) << R"({"links": {"more": "https://example.org/"}, "x": )" << std::string(100000, '[')
                        << std::string(100000, ']') << "}";
    EXPECT_TRUE(DesktopHost::readLinkSettings(file).empty());
    // Well-formed JSON with a good link, but 1 << 20 is 1,048,576 spaces of padding, so only its
    // size can make the result empty.
    std::ofstream(file) << R"({"links": {"more": "https://example.org/"}, "pad": ")" << std::string(1 << 20, ' ')
                        << "\"}";
    EXPECT_TRUE(DesktopHost::readLinkSettings(file).empty());
    fs::remove(file);
    EXPECT_TRUE(DesktopHost::readLinkSettings(file).empty());
}

struct UserDirs {
    const char* name;
    const char* text;
    const char* pictures;  // "" = the file does not say
    // googletest finds this by argument-dependent lookup and prints the row's name in place of its
    // raw members.
    friend void PrintTo(const UserDirs& u, std::ostream* os) { *os << u.name; }
};

class PicturesFromUserDirs : public ::testing::TestWithParam<UserDirs> {};

TEST_P(PicturesFromUserDirs, ReadAsXdgUserDirReadsThem) {
    fs::path file = fs::temp_directory_path() / ("menagerie-user-dirs-" + std::to_string(::getpid()));
    std::ofstream(file) << GetParam().text;
    // The home folder is an argument, so $HOME in the file becomes /home/kid whatever the
    // environment holds.
    EXPECT_EQ(DesktopHost::picturesFromUserDirs(file, "/home/kid"), GetParam().pictures);
    fs::remove(file);
}

// A value counts only when quoted and starting with "/" or "$HOME/"; $HOMEWORK/x fails for want of
// the slash. Escaped quotes lose their backslash. The names must stay alphanumeric, as googletest
// requires of test names.
INSTANTIATE_TEST_SUITE_P(
    Files, PicturesFromUserDirs,
    ::testing::Values(
        UserDirs{"UnderHome", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                 "/home/kid/Bilder"},
        UserDirs{"Absolute", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        UserDirs{"EscapedQuote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/kid/My \"Pics\""},
        UserDirs{"HomeItself", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/kid/"},
        UserDirs{"CommentedOut", "#XDG_PICTURES_DIR=\"$HOME/Old\"\n", ""},
        UserDirs{"Relative", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        UserDirs{"NotQuoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        UserDirs{"HomeLookalike", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        UserDirs{"Other", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Takes the sources away one at a time: the file wins over the variable, the variable over
// Pictures in the home folder, and "Menagerie" is appended each time.
TEST(DesktopHost, PicturesFolderComesFromUserDirsFirst) {
    fs::path config = fs::temp_directory_path() / ("menagerie-config-" + std::to_string(::getpid()));
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate the text getenv returned; afterwards the old pointer is
    // only compared with null.
    std::string home = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/kid", 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", "/tmp/pics", 1);
    EXPECT_EQ(DesktopHost::picturesDir(), fs::path("/home/kid/Fotos/Menagerie")) << "the file, as xdg-user-dir says";
    fs::remove(config / "user-dirs.dirs");
    EXPECT_EQ(DesktopHost::picturesDir(), fs::path("/tmp/pics/Menagerie")) << "then the variable";
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(DesktopHost::picturesDir(), fs::path("/home/kid/Pictures/Menagerie"));
    ::unsetenv("XDG_CONFIG_HOME");
    if (oldHome) ::setenv("HOME", home.c_str(), 1);
    fs::remove_all(config);
}

TEST(DesktopHost, FoldersAreShownWithTheHomeFolderAsATilde) {
    const char* old = std::getenv("HOME");
    std::string saved = old ? old : "";
    ::setenv("HOME", "/home/kid", 1);
    struct Case {
        const char* file;
        const char* shown;
    };
    // The home folder matches by whole path parts: /home/kiddo starts with the same letters as
    // /home/kid but keeps its full path.
    for (Case c : {Case{"/home/kid/Pictures/Menagerie/a.png", "~/Pictures/Menagerie"},
                   Case{"/home/kid/a.png", "~"}, Case{"/home/kiddo/Pictures/a.png", "/home/kiddo/Pictures"},
                   Case{"/tmp/pics/a.png", "/tmp/pics"}})
        EXPECT_EQ(DesktopHost::shownFolder(c.file), c.shown) << c.file;
    if (old) ::setenv("HOME", saved.c_str(), 1);
    else ::unsetenv("HOME");
}

TEST(DesktopHost, AnnouncesOnlyAPhotoThatIsInItsFile) {
    fs::path dir = fs::temp_directory_path() / ("menagerie-announce-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const char* old = std::getenv("XDG_PICTURES_DIR");
    std::string saved = old ? old : "";
    ::setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // no user-dirs.dirs there
    DesktopHostOptions options;
    options.interactive = false;
    DesktopHost host(options);
    host.install();
    auto& methods = engine::HostMethods::getInstance();
    auto path = methods.call("getSDPictures", "()Ljava/lang/String;");
    // Stops here when the method gave no value, since *path below would be undefined.
    ASSERT_TRUE(path.has_value());
    methods.call("savePrintScreen", "()V");
    EXPECT_EQ(host.lastToast(), "") << "nothing was written at " << *path;
    // Plays the game's part of writing the picture; the same call that stayed silent before must
    // now announce it.
    std::ofstream(*path) << "png";
    methods.call("savePrintScreen", "()V");
    EXPECT_NE(host.lastToast().find((dir / "Menagerie").string()), std::string::npos) << host.lastToast();
    if (old) ::setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_PICTURES_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    // The registry outlives this local host, so its methods go before the host is destroyed.
    methods.clear();
    fs::remove_all(dir);
}
