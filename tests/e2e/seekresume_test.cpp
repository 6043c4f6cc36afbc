// A seek and a resume against Debian's VLC 3 show the asked position from their
// first picture on: on a clip whose second minute is white, the picture after a
// seek into that minute is white, and so is the picture of the file started
// again where it was stopped; a start from the beginning would show the test
// picture of the first minute.

#include "support/endtoend.h"
#include "support/markedclip.h"

namespace
{
namespace fs = std::filesystem;

// VLC 3 alone: the classic double serves one recorded stream whatever
// position it is asked for, so no picture of it could tell.
class PositionOnScreen : public EndToEnd
{
};

TEST_P(PositionOnScreen, ASeekAndAResumeShowTheAskedMinuteAtOnce)
{
	// Five minutes, so that a stop in the second minute is remembered (one in
	// the last two is not); a small picture, quick to make.
	MarkedClip clip;
	clip.width = 176;
	clip.height = 144;
	clip.seconds = 300;
	const fs::path folder = m_box.dir() / "marked";
	const fs::path file = folder / "white-minute.avi";
	std::string error;
	ASSERT_TRUE(makeMarkedClip(file, clip, error)) << error;
	RealVlc::allowAccess(folder.string());
	writeSettings(folder, password());

	ProcessResult r = runBox("await 60000 server response is valid\n"
							 "down          # white-minute.avi\n"
							 "ok\n"
							 "await 60000 [box] video: first picture\n"
							 "wait 5000     # past the supervision's first tick: now blue seeks\n"
							 "snapshot start\n"
							 "0             # the seek distance: one minute\n"
							 "blue          # a minute on, into the white minute\n"
							 "await 60000 [quelt]: the stream starts again at\n"
							 "await 60000 [box] video: first picture\n"
							 "wait 1000     # the screen takes up a picture a moment after its log line\n"
							 "snapshot sought\n"
							 "wait 3000     # the seek's info box (3 s) closes: an Exit would only close it\n"
							 "exit          # stops it in its second minute\n"
							 "await 30000 [quelt]: resume \n"
							 "await 30000 [box] LCD: QUELT-MAIN  # the list is back\n"
							 "red           # the folder listed again\n"
							 "await 30000 server response is valid\n"
							 "down\n"
							 "snapshot again\n"
							 "ok            # from minute 1\n"
							 "await 60000 [box] video: first picture\n"
							 "wait 1000\n"
							 "snapshot resumed\n"
							 "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("no log line with")) << r.output;
	EXPECT_NE(r.output.find("[quelt]: resume " + file.string() + " at 1 min"), std::string::npos) << r.output;
	std::string again = snapshot("again");
	EXPECT_NE(again.find("Startoffset: 01min.\\nFile: white-minute.avi"), std::string::npos) << again;

	// The clip's first minute is not white, so white can only come from its
	// second.
	EXPECT_LT(whiteShare(m_box.shots() / "start.png"), 0.1);
	EXPECT_TRUE(showsWhite(m_box.shots() / "sought.png")) << whiteShare(m_box.shots() / "sought.png");
	EXPECT_TRUE(showsWhite(m_box.shots() / "resumed.png")) << whiteShare(m_box.shots() / "resumed.png");
}

INSTANTIATE_TEST_SUITE_P(Backends, PositionOnScreen, ::testing::Values(Backend::vlc3), backendName);
} // namespace
