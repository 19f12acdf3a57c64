/*
 * Tests where the preset file is placed at start and how the user's preset folder is named. For
 * each LocationCase, SetUp builds a program folder and a configuration home under a temporary
 * folder, sets their permissions and, when run as root, hands them to user 65534. Prepare forks a
 * child that takes that user's rights, calls PreparePresetFile and reports the chosen place
 * through its exit status. The test then checks that status, both files' contents, which leftover
 * temporary file is gone and the new user folder's permissions. UserPresetFolderTest saves
 * XDG_CONFIG_HOME, sets or unsets it per case and restores it afterwards.
 */
#include "PlatformError.h"
#include "presets/PresetFile.h"
#include "presets/PresetLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// Where the preset file goes for a user who may, or may not, write the
// program's folder. Root passes every permission check, so the choice is
// made in a child that becomes the unprivileged user 65534, as an installed
// program's user is; a user who is not root runs it as is.
enum class Where { Beside = 0, UserFolder = 1, Elsewhere = 2, ChildFailed = 3 };

// One table row: how the two folders are set up, the place Prepare must report, and what the
// user's Solvane.cfg must hold afterwards.
struct LocationCase {
    const char* name;
    bool folderWritable;
    std::optional<QByteArray> beside;     // the program folder's Solvane.cfg
    bool besideWritable;
    std::optional<QByteArray> userFile;   // already in the user's folder
    bool userFolderBlocked;               // the configuration home is a regular file
    Where expected;
    std::optional<QByteArray> userAfter;  // nullopt: no file there
};

// Found by argument-dependent lookup, so gtest names a failing case by its name instead of
// printing the struct's bytes.
void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.name; }

// Shipped and Own differ, so reading the user's file afterwards shows whether it was seeded from
// the program folder or kept as it was.
const QByteArray Shipped("[Channel]\nNum=10\n10=10790\n[Station]\n10790=Hafenradio\n");
const QByteArray Own("[LastOne]\nLastChannel=9630\n");
// Put in every folder the child can write, so the test can see which folder the program cleaned.
const QString Leftover = QStringLiteral("Solvane.cfg.0123abcd.tmp");

class PresetLocationTest : public ::testing::TestWithParam<LocationCase> {
protected:
    static constexpr uid_t Nobody = 65534;

    void SetUp() override
    {
        const LocationCase& c = GetParam();
        ASSERT_TRUE(m_dir.isValid());
        // Opened so the unprivileged child can reach the folders below the temporary one.
        ASSERT_EQ(chmod(Native(m_dir.path()), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(App()));
        if (c.beside) {
            Write(App() + QStringLiteral("Solvane.cfg"), *c.beside);
            // 0444 leaves the file read-only for everyone; when it should be writable it is also
            // handed to the user, so the owner's write bit applies to the child.
            ASSERT_EQ(chmod(Native(App() + QStringLiteral("Solvane.cfg")), c.besideWritable ? 0644 : 0444), 0);
            if (c.besideWritable) {
                GiveToUser(App() + QStringLiteral("Solvane.cfg"));
            }
        }
        if (c.folderWritable) {
            Write(App() + Leftover, "half\n");
            GiveToUser(App());
        }
        // Set only after every file inside is written, since a runner who is not root could not
        // create entries in a 0555 folder.
        ASSERT_EQ(chmod(Native(App()), c.folderWritable ? 0755 : 0555), 0);

        // A regular file named config makes creating config/solvane fail, so nothing more is set
        // up.
        if (c.userFolderBlocked) {
            Write(ConfigHome(), "not a folder\n");
            return;
        }
        ASSERT_TRUE(QDir().mkdir(ConfigHome()));
        // Owned by the user so the child may create the solvane folder in it.
        GiveToUser(ConfigHome());
        if (c.userFile) {
            ASSERT_TRUE(QDir().mkdir(UserFolder()));
            Write(UserFolder() + QStringLiteral("Solvane.cfg"), *c.userFile);
            Write(UserFolder() + Leftover, "half\n");
            // The folder, the file and the leftover all go to the user, so the child may delete
            // the leftover and rewrite the file.
            for (const QString& path : {UserFolder(), UserFolder() + QStringLiteral("Solvane.cfg"),
                                        UserFolder() + Leftover})
                GiveToUser(path);
        }
    }

    // Restores write access so the temporary folder can be removed even when the runner is not
    // root.
    void TearDown() override { chmod(Native(App()), 0755); }

    static QByteArray Native(const QString& path) { return QFile::encodeName(path); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed ASSERT here ends only this helper; the test goes on but is marked failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // Gives nullopt when the file cannot be opened, so an absent file compares equal to a nullopt
    // expectation.
    static std::optional<QByteArray> Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    static void GiveToUser(const QString& path)
    {
        // A runner who is not root already owns everything and runs the child as itself, so
        // nothing changes hands.
        if (geteuid() == 0) {
            ASSERT_EQ(lchown(Native(path), Nobody, Nobody), 0) << path.toStdString();
        }
    }

    // Ends with a slash because file names are appended directly.
    QString App() const { return m_dir.filePath(QStringLiteral("app")) + QLatin1Char('/'); }
    QString ConfigHome() const { return m_dir.filePath(QStringLiteral("config")); }
    QString UserFolder() const { return ConfigHome() + QStringLiteral("/solvane/"); }

    // The choice as the program makes it at start, in a child with the
    // user's rights.
    Where Prepare() const
    {
        const pid_t child = fork();
        // The child ends with _exit, whose status carries the Where value; supplementary groups
        // and the group id are dropped before the user id, since without uid 0 they could no
        // longer be changed.
        if (child == 0) {
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
                 setresuid(Nobody, Nobody, Nobody) != 0))
                _exit(int(Where::ChildFailed));
            const QString path = PreparePresetFile(App(), UserFolder());
            if (path == App() + QStringLiteral("Solvane.cfg"))
                _exit(int(Where::Beside));
            _exit(int(path == UserFolder() + QStringLiteral("Solvane.cfg") ? Where::UserFolder : Where::Elsewhere));
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal also counts as ChildFailed.
        return WIFEXITED(status) ? Where(WEXITSTATUS(status)) : Where::ChildFailed;
    }

    QTemporaryDir m_dir;
};

TEST_P(PresetLocationTest, Prepare)
{
    const LocationCase& c = GetParam();
    EXPECT_EQ(Prepare(), c.expected);

    // The program folder's file is never touched.
    EXPECT_EQ(Read(App() + QStringLiteral("Solvane.cfg")), c.beside);
    EXPECT_EQ(Read(UserFolder() + QStringLiteral("Solvane.cfg")), c.userAfter);
    // Leftovers of killed writes go only in the folder actually used.
    if (c.folderWritable) {
        // The program folder's leftover stays unless that folder was chosen.
        EXPECT_EQ(QFileInfo::exists(App() + Leftover), c.expected != Where::Beside);
    }
    if (c.userFile) {
        EXPECT_EQ(QFileInfo::exists(UserFolder() + Leftover), c.expected != Where::UserFolder);
    }
    // With nowhere to keep the presets the program still starts, and the
    // first write says where it failed.
    if (c.userFolderBlocked) {
        // config is a regular file here, so this path's folder cannot exist and the write must
        // throw PlatformError naming the full path.
        const QString path = UserFolder() + QStringLiteral("Solvane.cfg");
        try {
            PresetFile(path).WriteString(QStringLiteral("LastOne"), QStringLiteral("LastChannel"),
                                         QStringLiteral("9630"));
            ADD_FAILURE() << "the write was not refused";
        } catch (const PlatformError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path.toStdString());
        }
    }
    // Only when the program made the user folder itself: masked to its group and other bits, the
    // permissions must be empty.
    if (c.expected == Where::UserFolder && !c.userFile && !c.userFolderBlocked) {
        const QFileInfo made(UserFolder());
        ASSERT_TRUE(made.isDir());
        EXPECT_EQ(made.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions()) << "the user's folder is open to others";
    }
}

// For example, InstalledWithAFileSeedsTheUserFolder has a read-only folder, a read-only shipped
// file and no user file, so Prepare reports UserFolder and the user's file then equals Shipped.
INSTANTIATE_TEST_SUITE_P(Cases, PresetLocationTest, ::testing::Values(
    LocationCase{"WritableFolderKeepsTheFileBesideTheProgram", true, Shipped, false, Own, false, Where::Beside, Own},
    LocationCase{"WritableFileInAReadOnlyFolderIsStillUsedInPlace", false, Shipped, true, std::nullopt, false,
                 Where::Beside, std::nullopt},
    LocationCase{"InstalledWithoutAFileStartsEmptyInTheUserFolder", false, std::nullopt, false, std::nullopt, false,
                 Where::UserFolder, std::nullopt},
    LocationCase{"InstalledWithAFileSeedsTheUserFolder", false, Shipped, false, std::nullopt, false,
                 Where::UserFolder, Shipped},
    LocationCase{"UsersOwnFileIsNeverSeededAgain", false, Shipped, false, Own, false, Where::UserFolder, Own},
    LocationCase{"UserFolderThatCannotBeMadeIsStillTheOneNamed", false, Shipped, false, std::nullopt, true,
                 Where::UserFolder, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct FolderCase {
    const char* name;
    // A relative expected value is joined to the home folder with a slash.
    const char* configHome;  // nullptr: unset
    const char* expected;    // below the home folder when relative
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class UserPresetFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override
    {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        // Whether it was set is kept apart from its value, because set to empty and unset are not
        // the same.
        m_wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        if (m_wasSet)
            qputenv("XDG_CONFIG_HOME", m_saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QByteArray m_saved;
    bool m_wasSet = false;
};

TEST_P(UserPresetFolderTest, FollowsTheDesktopsRule)
{
    const FolderCase& c = GetParam();
    if (c.configHome)
        qputenv("XDG_CONFIG_HOME", c.configHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    const QString expected = QString::fromLatin1(c.expected);
    // With the variable unset, ".config/solvane/" becomes the home path, a slash and
    // ".config/solvane/".
    EXPECT_EQ(UserPresetFolder(), expected.startsWith(QLatin1Char('/')) ? expected
                                                                        : QDir::homePath() + QLatin1Char('/') + expected);
}

// When set, the folder is the variable's value with /solvane/ appended.
INSTANTIATE_TEST_SUITE_P(Cases, UserPresetFolderTest, ::testing::Values(
    FolderCase{"ConfigurationHomeSet", "/tmp/elsewhere/config", "/tmp/elsewhere/config/solvane/"},
    FolderCase{"ConfigurationHomeUnset", nullptr, ".config/solvane/"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
