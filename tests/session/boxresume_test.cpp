// Resuming in the real box against VLC's classic double, which reports a
// position far into the file: Exit remembers it, the next listing shows it in
// the status line, and OK starts the file there.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/boxsandbox.h"
#include "support/tsstream.h"
#include "support/vlcdouble.h"

namespace
{
// Reads the whole file as bytes. A missing file yields an empty string, which the find checks then
// report as not found.
std::string readFile(const std::filesystem::path &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BoxResume : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string error;
		ASSERT_TRUE(m_box.create(error)) << error;
		m_box.writeSettings(settings());
		// The listing holds the parent entry first and then two files, so one down from the top
		// selects a.mpg.
		m_vlc.setBrowse("/media/films", VlcDouble::browseXml({{"directory", "..", "/media/films/..", 0},
											{"file", "a.mpg", "/media/films/a.mpg", 700},
											{"file", "b.mpg", "/media/films/b.mpg", 700}}));
		// The recorded stream for as long as the runs need it, at about VLC's rate.
		eString clip = recordedStream();
		eString stream;
		for (int i = 0; i < 8; ++i)
			stream += clip;
		m_vlc.setStreamData(stream);
		m_vlc.setStreamRate(160000);
		// VLC reports 2550 seconds, 42 min 30 s, which the box keeps as 42 whole minutes.
		m_vlc.setStatusXml(VlcDouble::playingStatusXml(2550, 5400));
	}

	BoxSettings settings() const { return BoxSettings::forDouble(m_vlc); }

	std::vector<eString> webSteps() const { return m_vlc.webSteps(); }

	std::string resumeFile() const { return readFile(m_box.root() / "var/tuxbox/config/quelt-resume.xml"); }

	BoxSandbox m_box{"boxresume"};
	VlcDouble m_vlc;
};

TEST_F(BoxResume, ExitRemembersThePositionAndTheNextListingStartsThere)
{
	ProcessResult r = m_box.run("wait 1500\n"
								"down\n"
								"ok            # a.mpg plays\n"
								"await 30000 [box] video: first picture\n"
								"wait 2500\n"
								"exit          # VLC says 42 min 30 s\n"
								"wait 1000\n"
								"red           # the folder listed again\n"
								"wait 1000\n"
								"down\n"
								"snapshot again\n"
								"wait 5000     # the restart delay after Exit\n"
								"ok            # a.mpg from minute 42\n"
								"await 30000 [box] video: first picture\n"
								"wait 1000\n"
								"quit\n",
		240);
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_NE(r.output.find("[quelt]: resume /media/films/a.mpg at 42 min"), std::string::npos) << r.output;

	// The focused a.mpg's status line must carry the 42-minute offset, and nothing in the snapshot
	// may be marked clipped.
	std::string again = m_box.snapshot("again");
	EXPECT_NE(again.find("Startoffset: 42min.\\nFile: a.mpg"), std::string::npos) << again;
	EXPECT_EQ(again.find("clipped"), std::string::npos) << again;

	std::vector<eString> steps = webSteps();
	// %2B is the URL encoding of +, so the second play seeks 42 minutes forward after in_play. The
	// status request before pl_stop is where the position is read.
	EXPECT_TRUE(inOrder(steps, {"browse", "in_play", "status", "pl_stop", "browse", "in_play", "seek&val=%2B42m"}))
		<< ::testing::PrintToString(steps);
	std::string file = resumeFile();
	EXPECT_NE(file.find(" minutes=\"42\" path=\"/media/films/a.mpg\""), std::string::npos) << file;
}

TEST_F(BoxResume, WithResumeOffTheBoxNeitherAsksNorWrites)
{
	BoxSettings off = settings();
	off.resume = 0;
	m_box.writeSettings(off);
	ProcessResult r = m_box.run("wait 1500\n"
								"down\n"
								"ok            # a.mpg plays\n"
								"await 30000 [box] video: first picture\n"
								"wait 2500\n"
								"exit\n"
								"wait 1000\n"
								"quit\n",
		240);
	ASSERT_FALSE(r.timedOut) << r.output;
	std::vector<eString> steps = webSteps();
	EXPECT_TRUE(inOrder(steps, {"in_play", "pl_stop"})) << ::testing::PrintToString(steps);
	// No status request follows the play, so the position is never asked for, and no resume file
	// is created.
	EXPECT_FALSE(inOrder(steps, {"in_play", "status"})) << ::testing::PrintToString(steps);
	EXPECT_FALSE(std::filesystem::exists(m_box.root() / "var/tuxbox/config/quelt-resume.xml"));
}
} // namespace
