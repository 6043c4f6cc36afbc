// The box as a person runs it: a separate process that loads a plug-in, plays a
// key script and writes snapshots, headless and in a window on a display.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/boxrun.h"
#include "support/process.h"

extern char **environ;
namespace fs = std::filesystem;

namespace
{
class BoxRun : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char tmpl[] = "/tmp/quelt-boxrun-XXXXXX";
		ASSERT_NE(mkdtemp(tmpl), nullptr);
		m_dir = tmpl;
		fs::create_directories(m_dir / "root");
	}
	void TearDown() override { fs::remove_all(m_dir); }

	ProcessResult runBox(const std::string &script, std::vector<std::string> extra = {})
	{
		std::ofstream(m_dir / "keys") << script;
		std::vector<std::string> argv = {QUELT_BOX_PATH, "--root", (m_dir / "root").string(), "--headless",
		                                 "--keys", (m_dir / "keys").string(), "--snapshots", (m_dir / "shots").string(),
		                                 "--plugin", TEST_PLUGIN_PATH};
		argv.insert(argv.end(), extra.begin(), extra.end());
		return runProcess(argv, 60);
	}

	std::string snapshot(const std::string &name)
	{
		std::ifstream in(m_dir / "shots" / (name + ".txt"));
		std::stringstream s;
		s << in.rdbuf();
		return s.str();
	}

	fs::path m_dir;
};
} // namespace

TEST_F(BoxRun, PlaysAKeyScriptIntoThePluginAndItsModalBox)
{
	ProcessResult r = runBox("snapshot start\n"
	                         "ok          # opens a box that closes itself after a second\n"
	                         "snapshot box\n"
	                         "wait 1500\n"
	                         "snapshot after\n"
	                         "exit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_NE(r.output.find("plugin_exec returned 0"), std::string::npos) << r.output;

	std::string start = snapshot("start");
	EXPECT_NE(start.find("eWindow"), std::string::npos) << start;
	EXPECT_NE(start.find("\"Test plug-in\""), std::string::npos) << start;
	EXPECT_NE(start.find("text=\"Hello from the plug-in\""), std::string::npos) << start;

	std::string box = snapshot("box");
	EXPECT_NE(box.find("A box that closes itself"), std::string::npos) << box;

	std::string after = snapshot("after");
	EXPECT_EQ(after.find("A box that closes itself"), std::string::npos) << after;
	EXPECT_NE(after.find("The box has closed"), std::string::npos) << after;
}

// The box leaves its root as it found it: the FIFO behind /dev/pvr goes when
// the box ends, by itself or on SIGTERM, so that the root can be copied again.
TEST_F(BoxRun, TheDecodersFifoGoesWhenTheBoxEnds)
{
	fs::path fifo = m_dir / "root/dev/pvr";
	ProcessResult r = runBox("exit\n");
	ASSERT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_FALSE(fs::exists(fs::symlink_status(fifo))) << "left behind after a normal end";

	std::ofstream(m_dir / "keys") << "wait 60000\n";
	std::vector<std::string> argv = {QUELT_BOX_PATH, "--root", (m_dir / "root").string(), "--headless", "--keys",
		(m_dir / "keys").string(), "--plugin", TEST_PLUGIN_PATH, "--log", (m_dir / "log").string()};
	std::vector<char *> args;
	for (std::string &a : argv)
		args.push_back(a.data());
	args.push_back(nullptr);
	pid_t pid = 0;
	ASSERT_EQ(0, posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ));
	for (int i = 0; i < 200 && !fs::exists(fs::symlink_status(fifo)); ++i)
		usleep(50000);
	ASSERT_TRUE(fs::exists(fs::symlink_status(fifo))) << "the box made no FIFO";
	kill(pid, SIGTERM);
	int status = 0;
	waitpid(pid, &status, 0);
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
	EXPECT_FALSE(fs::exists(fs::symlink_status(fifo))) << "left behind after SIGTERM";

	// One killed past its clean-up leaves the FIFO; a copy of the root for the
	// next run skips it.
	ASSERT_EQ(0, mkfifo(fifo.c_str(), 0666));
	std::string error;
	ASSERT_TRUE(copyBoxRoot(m_dir / "root", m_dir / "copy", error)) << error;
	EXPECT_TRUE(fs::exists(m_dir / "copy/dev"));
	EXPECT_FALSE(fs::exists(fs::symlink_status(m_dir / "copy/dev/pvr")));
}

TEST_F(BoxRun, EndsWithAStatusNamingTheHostQuitAction)
{
	ProcessResult r = runBox("red\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(r.exitStatus, 12) << r.output;
	EXPECT_NE(r.output.find("restarted the GUI"), std::string::npos) << r.output;
}

TEST_F(BoxRun, QuitInAScriptEndsAtOnceAndARunOutScriptDoesNotHang)
{
	ProcessResult quit = runBox("quit\nok\n");
	ASSERT_FALSE(quit.timedOut) << quit.output;
	EXPECT_EQ(quit.exitStatus, 0) << quit.output;
	EXPECT_NE(quit.output.find("quit by the key script"), std::string::npos) << quit.output;

	ProcessResult ranOut = runBox("down\n");
	ASSERT_FALSE(ranOut.timedOut) << ranOut.output;
	EXPECT_EQ(ranOut.exitStatus, 0) << ranOut.output;
	EXPECT_NE(ranOut.output.find("key script finished"), std::string::npos) << ranOut.output;
}

TEST_F(BoxRun, RefusesBadScriptsAndMissingPluginsWithAClearMessage)
{
	ProcessResult bad = runBox("ok\nfrobnicate\nwait soon\n");
	EXPECT_EQ(bad.exitStatus, 64) << bad.output;
	EXPECT_NE(bad.output.find("line 2: unknown word 'frobnicate'"), std::string::npos) << bad.output;
	EXPECT_NE(bad.output.find("line 3: wait needs a number"), std::string::npos) << bad.output;

	ProcessResult missing = runBox("exit\n", {"--plugin", (m_dir / "nothing.so").string()});
	EXPECT_EQ(missing.exitStatus, 69) << missing.output;
	EXPECT_NE(missing.output.find("cannot load plug-in"), std::string::npos) << missing.output;
}

TEST(Window, TheBoxOpensItsWindowOnADisplayAndPlaysItsKeyScript)
{
	std::string xvfbRun = findProgram("xvfb-run");
	if (xvfbRun.empty())
		GTEST_SKIP() << "xvfb-run is not installed";
	char name[] = "/tmp/quelt-window-XXXXXX";
	ASSERT_NE(mkdtemp(name), nullptr);
	fs::path dir = name;
	fs::create_directories(dir / "root");
	std::ofstream(dir / "keys") << "snapshot start\nok\nsnapshot box\nquit\n";
	ProcessResult r = runProcess({xvfbRun, "-a", QUELT_BOX_PATH, "--root", (dir / "root").string(), "--keys",
					     (dir / "keys").string(), "--snapshots", (dir / "shots").string(), "--plugin",
					     TEST_PLUGIN_PATH, "--scale", "2"},
		60);
	EXPECT_FALSE(r.timedOut);
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_NE(r.output.find("[box] screen: window 720x576, scale 2"), std::string::npos) << r.output;
	EXPECT_TRUE(fs::exists(dir / "shots/start.png"));
	std::ifstream box(dir / "shots/box.txt");
	std::string text((std::istreambuf_iterator<char>(box)), std::istreambuf_iterator<char>());
	EXPECT_NE(text.find("A box that closes itself"), std::string::npos) << text;
	fs::remove_all(dir);
}
