// The box as a person runs it: a separate process that loads a plug-in, plays a
// key script and writes snapshots, headless and in a window on a display.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/boxsandbox.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace
{
// The box on an empty root with the test plug-in.
class BoxRun : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string error;
		// A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
		// sandbox root.
		ASSERT_TRUE(m_box.create(error)) << error;
	}

	ProcessResult runBox(const std::string &script, std::vector<std::string> extra = {})
	{
		// Every run loads the test plug-in. The extra arguments go after this pair, so a second
		// --plugin comes later on the command line.
		std::vector<std::string> arguments = {"--plugin", TEST_PLUGIN_PATH};
		arguments.insert(arguments.end(), extra.begin(), extra.end());
		// The 60 bounds the run; a run past it comes back with timedOut set, which most tests
		// check before anything else.
		return m_box.run(script, 60, EngineWaits::product, arguments);
	}

	std::string snapshot(const std::string &name) { return m_box.snapshot(name); }

	BoxSandbox m_box{"boxrun", BoxSandbox::Root::empty};
};
} // namespace

TEST_F(BoxRun, PlaysAKeyScriptIntoThePluginAndItsModalBox)
{
	// Snapshot, OK into the plug-in, snapshot while its box is up, then a wait longer than the
	// box's one-second life, so the "after" snapshot must show it gone without any key.
	ProcessResult r = runBox("snapshot start\n"
	                         "ok          # opens a box that closes itself after a second\n"
	                         "snapshot box\n"
	                         "wait 1500\n"
	                         "snapshot after\n"
	                         "exit\n");
	// A timed-out run makes every later check meaningless, so it ends the test.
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
	// The box's text is gone and the plug-in's follow-up text is present: the box closed by
	// itself.
	EXPECT_EQ(after.find("A box that closes itself"), std::string::npos) << after;
	EXPECT_NE(after.find("The box has closed"), std::string::npos) << after;
}

// The box leaves its root as it found it: the FIFO behind /dev/pvr goes when
// the box ends, by itself or on SIGTERM, so that the root can be copied again.
TEST_F(BoxRun, TheDecodersFifoGoesWhenTheBoxEnds)
{
	// symlink_status does not follow links, so any entry at this path counts, a dangling link too.
	fs::path fifo = m_box.root() / "dev/pvr";
	ProcessResult r = runBox("exit\n");
	ASSERT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_FALSE(fs::exists(fs::symlink_status(fifo))) << "left behind after a normal end";

	// The second run starts the box directly, not through runBox, so the test holds the process
	// and can signal it. The script's long wait keeps the box alive until then.
	std::ofstream(m_box.dir() / "keys") << "wait 60000\n";
	Process box;
	std::string error;
	ASSERT_TRUE(box.start({builtBox().string(), "--root", m_box.root().string(), "--headless", "--keys",
							  (m_box.dir() / "keys").string(), "--plugin", TEST_PLUGIN_PATH, "--log",
							  (m_box.dir() / "log").string()},
		ProcessOptions(), error))
		<< error;
	// Polls up to 200 times every 50 ms, ten seconds in all, for the box to make its FIFO before
	// it is signalled.
	for (int i = 0; i < 200 && !fs::exists(fs::symlink_status(fifo)); ++i)
		usleep(50000);
	ASSERT_TRUE(fs::exists(fs::symlink_status(fifo))) << "the box made no FIFO";
	box.signal(SIGTERM);
	box.wait();
	// The box must still end by SIGTERM itself, not by a normal exit, and yet have removed the
	// FIFO first.
	EXPECT_TRUE(WIFSIGNALED(box.status()) && WTERMSIG(box.status()) == SIGTERM) << box.status();
	EXPECT_FALSE(fs::exists(fs::symlink_status(fifo))) << "left behind after SIGTERM";

	// One killed past its clean-up leaves the FIFO; a copy of the root for the
	// next run skips it.
	ASSERT_EQ(0, mkfifo(fifo.c_str(), 0666));
	// The FIFO made by hand is what a box killed past its clean-up would leave. The copy must hold
	// dev but not the FIFO inside it.
	ASSERT_TRUE(copyBoxRoot(m_box.root(), m_box.dir() / "copy", error)) << error;
	EXPECT_TRUE(fs::exists(m_box.dir() / "copy/dev"));
	EXPECT_FALSE(fs::exists(fs::symlink_status(m_box.dir() / "copy/dev/pvr")));
}

TEST_F(BoxRun, EndsWithAStatusNamingTheHostQuitAction)
{
	ProcessResult r = runBox("red\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	// Red in the test plug-in leads to the host's quit action. The box ends with status 12 and
	// names the action in its output.
	EXPECT_EQ(r.exitStatus, 12) << r.output;
	EXPECT_NE(r.output.find("restarted the GUI"), std::string::npos) << r.output;
}

TEST_F(BoxRun, QuitInAScriptEndsAtOnceAndARunOutScriptDoesNotHang)
{
	// The ok after quit is there to show that nothing after quit ends the run differently: status
	// 0 and the quit line are checked.
	ProcessResult quit = runBox("quit\nok\n");
	ASSERT_FALSE(quit.timedOut) << quit.output;
	EXPECT_EQ(quit.exitStatus, 0) << quit.output;
	EXPECT_NE(quit.output.find("quit by the key script"), std::string::npos) << quit.output;

	// A script that ends without quit or exit still ends the box with status 0 instead of leaving
	// it running.
	ProcessResult ranOut = runBox("down\n");
	ASSERT_FALSE(ranOut.timedOut) << ranOut.output;
	EXPECT_EQ(ranOut.exitStatus, 0) << ranOut.output;
	EXPECT_NE(ranOut.output.find("key script finished"), std::string::npos) << ranOut.output;
}

TEST_F(BoxRun, RefusesBadScriptsAndMissingPluginsWithAClearMessage)
{
	// Both bad lines are reported, each with its line number, and the box ends with status 64.
	ProcessResult bad = runBox("ok\nfrobnicate\nwait soon\n");
	EXPECT_EQ(bad.exitStatus, 64) << bad.output;
	EXPECT_NE(bad.output.find("line 2: unknown word 'frobnicate'"), std::string::npos) << bad.output;
	EXPECT_NE(bad.output.find("line 3: wait needs a number"), std::string::npos) << bad.output;

	// The second --plugin names a file that does not exist; the box ends with status 69.
	ProcessResult missing = runBox("exit\n", {"--plugin", (m_box.dir() / "nothing.so").string()});
	EXPECT_EQ(missing.exitStatus, 69) << missing.output;
	EXPECT_NE(missing.output.find("cannot load plug-in"), std::string::npos) << missing.output;
}

TEST(Window, TheBoxOpensItsWindowOnADisplayAndPlaysItsKeyScript)
{
	std::string xvfbRun = findProgram("xvfb-run");
	// Without xvfb-run there is no display to open a window on, so the test is skipped rather than
	// failed.
	if (xvfbRun.empty())
		GTEST_SKIP() << "xvfb-run is not installed";
	BoxSandbox sandbox("window", BoxSandbox::Root::empty);
	std::string error;
	ASSERT_TRUE(sandbox.create(error)) << error;
	std::ofstream(sandbox.dir() / "keys") << "snapshot start\nok\nsnapshot box\nquit\n";
	// -a lets xvfb-run pick a free display number. There is no --headless here, so the box opens a
	// real window, scaled by 2.
	ProcessResult r = runProcess({xvfbRun, "-a", builtBox().string(), "--root", sandbox.root().string(), "--keys",
					     (sandbox.dir() / "keys").string(), "--snapshots", sandbox.shots().string(),
					     "--plugin", TEST_PLUGIN_PATH, "--scale", "2"},
		60);
	EXPECT_FALSE(r.timedOut);
	EXPECT_EQ(r.exitStatus, 0) << r.output;
	EXPECT_NE(r.output.find("[box] screen: window 720x576, scale 2"), std::string::npos) << r.output;
	// In a window the start snapshot is also written as a PNG; the box's text is still read back
	// through the sandbox.
	EXPECT_TRUE(fs::exists(sandbox.shots() / "start.png"));
	std::string text = sandbox.snapshot("box");
	EXPECT_NE(text.find("A box that closes itself"), std::string::npos) << text;
}
