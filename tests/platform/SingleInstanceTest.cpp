/*
 * Tests the single-instance lock in two ways. SingleInstanceTest starts copies of the probe under
 * a name unique to this run, in several environments. Whichever environment holds the lock, every
 * other copy must end silently with code 0, and a killed holder must not block the next copy.
 * LockFolderTest calls ClaimSingleInstanceIn directly on prepared folders. It checks that hostile
 * folders and planted links are refused by name, that a folder which cannot be made leaves the
 * program unguarded, and that a new folder is made private.
 */
#include "SingleInstanceLinux.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Milliseconds each QProcess wait may take before the test gives up.
constexpr int Patience = 5000;

// Environments a user's copies may start in: with or without a runtime
// folder, with a temp folder of their own.
struct Environment {
    const char* name;
    // Edits the environment a copy starts with. scratch is the fixture's temporary folder, where
    // SetUp makes run, tmp and a plain file named not-a-folder.
    std::function<void(QProcessEnvironment&, const QString& scratch)> prepare;
};

const Environment Environments[] = {
    {"runtime folder set",
     [](QProcessEnvironment& env, const QString& scratch) {
         env.insert("XDG_RUNTIME_DIR", scratch + "/run");
         env.remove("TMPDIR");
     }},
    {"no runtime folder",
     [](QProcessEnvironment& env, const QString&) {
         env.remove("XDG_RUNTIME_DIR");
         env.remove("TMPDIR");
     }},
    {"no runtime folder, own temp folder",
     [](QProcessEnvironment& env, const QString& scratch) {
         env.remove("XDG_RUNTIME_DIR");
         env.insert("TMPDIR", scratch + "/tmp");
     }},
    {"runtime folder a file, own temp folder",
     [](QProcessEnvironment& env, const QString& scratch) {
         // XDG_RUNTIME_DIR names a regular file rather than a folder.
         env.insert("XDG_RUNTIME_DIR", scratch + "/not-a-folder");
         env.insert("TMPDIR", scratch + "/tmp");
     }},
};

// Copies of the probe under a name of this test run's own, so that a radio
// the user is running keeps its lock and is not disturbed.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        // The folders and the plain file the environments point at; the file only has to exist, so
        // it stays empty.
        QDir(m_scratch.path()).mkpath("run");
        QDir(m_scratch.path()).mkpath("tmp");
        QFile file(m_scratch.filePath("not-a-folder"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void TearDown() override
    {
        // Kills any copy still running, then removes the lock file so the next test, which uses
        // the same name, starts without it.
        for (auto& process : m_processes) {
            process->kill();
            process->waitForFinished(Patience);
        }
        QFile::remove(LockFile());
    }

    QProcess& Start(const Environment& environment)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Starts from this process's environment, so only the variables prepare touches differ.
        environment.prepare(env, m_scratch.path());
        m_processes.push_back(std::make_unique<QProcess>());
        QProcess& process = *m_processes.back();
        process.setProcessEnvironment(env);
        // The probe gets the lock name as its one argument.
        process.start(SINGLE_INSTANCE_PROBE, {m_name});
        EXPECT_TRUE(process.waitForStarted(Patience));
        return process;
    }

    QString LockFile() const
    {
        // The lock file under UserLockFolder(), which the first test expects to exist whichever
        // environment the claiming copy started in.
        return QString::fromStdString(UserLockFolder()) + "/" + m_name + ".lock";
    }

    static bool Claimed(QProcess& process)
    {
        // True once the probe prints exactly "claimed" and a newline within the wait; "unguarded"
        // or silence counts as not claimed.
        return process.waitForReadyRead(Patience) && process.readAll() == "claimed\n";
    }

    static void ExpectEndsAtOnceSilently(QProcess& process)
    {
        // A copy that finds the lock held ends by itself with code 0 and prints nothing on
        // standard output.
        ASSERT_TRUE(process.waitForFinished(Patience));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(process.readAll().isEmpty());
    }

    QTemporaryDir m_scratch;
    // The process id makes the name unique to this run, so the tests here share it while other
    // runs do not.
    const QString m_name = "SolvaneTest-" + QString::number(::getpid());
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(SingleInstanceTest, CopiesInDifferentEnvironmentsExcludeEachOther)
{
    // Each environment in turn holds the lock while copies in all four environments, its own
    // included, try for it.
    for (const Environment& first : Environments) {
        SCOPED_TRACE(std::string("first copy: ") + first.name);
        QProcess& running = Start(first);
        ASSERT_TRUE(Claimed(running));
        EXPECT_TRUE(QFileInfo::exists(LockFile()));
        for (const Environment& second : Environments) {
            SCOPED_TRACE(std::string("second copy: ") + second.name);
            ExpectEndsAtOnceSilently(Start(second));
        }
        // The holder must be gone before the next environment claims, or the next first copy would
        // find the lock held.
        running.kill();
        ASSERT_TRUE(running.waitForFinished(Patience));
    }
}

TEST_F(SingleInstanceTest, AKilledCopyLeavesNoStaleLock)
{
    QProcess& first = Start(Environments[0]);
    ASSERT_TRUE(Claimed(first));
    // kill sends SIGKILL, so the copy ends as a crash with no chance to release anything. A copy
    // in another environment must still get the lock.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(Patience));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);

    EXPECT_TRUE(Claimed(Start(Environments[1])));
}

// A folder for the lock that the test can make hostile.
class LockFolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }

    std::string Path(const char* name) const { return m_scratch.filePath(name).toStdString(); }

    QTemporaryDir m_scratch;
};

// Root may give a folder away; anyone else finds one owned by root.
std::string ForeignFolder(const std::string& scratchFolder)
{
    // Not root: /usr belongs to root, which is another user. As root, a new folder is handed to
    // uid 65534, and an empty result makes the caller's check fail.
    if (::getuid() != 0)
        return "/usr";
    ::mkdir(scratchFolder.c_str(), 0700);
    return ::chown(scratchFolder.c_str(), 65534, 65534) == 0 ? scratchFolder : std::string();
}

TEST_F(LockFolderTest, AFolderOrLockFileSomeoneCouldHavePlantedIsRefusedByName)
{
    using Result = SingleInstanceClaim::Result;
    const std::string privateFolder = Path("private");
    ASSERT_EQ(::mkdir(privateFolder.c_str(), 0700), 0);
    const std::string linkedFolder = Path("linked");
    ASSERT_EQ(::symlink(privateFolder.c_str(), linkedFolder.c_str()), 0);
    const std::string fileFolder = Path("a-file");
    QFile(QString::fromStdString(fileFolder)).open(QIODevice::WriteOnly);
    const std::string openFolder = Path("open");
    ASSERT_EQ(::mkdir(openFolder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(openFolder.c_str(), 0777), 0);
    const std::string foreignFolder = ForeignFolder(Path("foreign"));
    ASSERT_FALSE(foreignFolder.empty());
    const std::string linkedLockFolder = Path("linked-lock");
    ASSERT_EQ(::mkdir(linkedLockFolder.c_str(), 0700), 0);
    const std::string linkTarget = Path("planted");
    // The lock file's own name is a dangling link to planted, so opening it through the link would
    // create that file.
    ASSERT_EQ(::symlink(linkTarget.c_str(), (linkedLockFolder + "/SolvaneMutex.lock").c_str()), 0);

    struct Row {
        const char* name;
        std::string folder;
        std::string named;
    };
    const Row rows[] = {
        {"a folder of another user", foreignFolder, foreignFolder},
        {"a link to a private folder", linkedFolder, linkedFolder},
        {"a file in the folder's place", fileFolder, fileFolder},
        {"a folder anyone may write to", openFolder, openFolder},
        {"a lock file that is a link", linkedLockFolder, linkedLockFolder + "/SolvaneMutex.lock"},
    };
    // Each case is refused, and the message names the path at fault: the folder, or for the
    // planted link the lock file itself.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SingleInstanceClaim claim = ClaimSingleInstanceIn(row.folder, "SolvaneMutex");
        EXPECT_EQ(claim.result, Result::Refused);
        EXPECT_NE(claim.problem.find(row.named), std::string::npos) << claim.problem;
    }
    // Nothing was made through either link.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(linkTarget))) << "the link was not followed";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(privateFolder + "/SolvaneMutex.lock")));
}

TEST_F(LockFolderTest, AFolderThatCannotBeMadeLeavesTheProgramUnguarded)
{
    QFile(m_scratch.filePath("file")).open(QIODevice::WriteOnly);
    // One parent is a regular file and the other does not exist. The folder cannot be made, and
    // the claim goes on unguarded rather than refusing.
    for (const std::string& folder : {Path("file") + "/lock", Path("missing") + "/lock"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ClaimSingleInstanceIn(folder, "SolvaneMutex").result, SingleInstanceClaim::Result::Unguarded);
    }
}

TEST_F(LockFolderTest, TheFolderIsMadePrivateAndTheSecondClaimIsHeldElsewhere)
{
    const std::string folder = Path("new");
    // The missing folder is made with mode 0700, and the backslash in the name becomes an
    // underscore in the lock file's name.
    EXPECT_EQ(ClaimSingleInstanceIn(folder, "Global\\SolvaneMutex").result, SingleInstanceClaim::Result::Claimed);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "/Global_SolvaneMutex.lock")));
    // The claim still holds after its returned value is gone, so a second claim in the same
    // process finds it held.
    EXPECT_EQ(ClaimSingleInstanceIn(folder, "Global\\SolvaneMutex").result,
              SingleInstanceClaim::Result::HeldElsewhere);
}

}
