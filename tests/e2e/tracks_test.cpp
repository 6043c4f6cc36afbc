// What VLC 3 sends is what the viewer chose, heard in the box's sound file and
// seen in its snapshots: one audio track, the preferred language where the
// file has it, switched with the audio key and kept after a seek (an MP4's
// disabled track included); subtitles burned in when asked for and switched
// off with the text key; a square-pixel 16:9 film letterboxed on a 4:3
// television and filling a 16:9 one.

#include "support/endtoend.h"
#include "support/markedclip.h"
#include "support/trackmedia.h"

namespace
{
namespace fs = std::filesystem;

// VLC 3 alone: the classic double sends one recorded stream whatever it is
// asked for.
class TracksOnVlc3 : public EndToEnd
{
protected:
	void SetUp() override
	{
		EndToEnd::SetUp();
		if (IsSkipped() || HasFatalFailure())
			return;
		m_folder = m_box.dir() / "tracks";
		std::string error;
		ASSERT_TRUE(makeTrackMedia(m_folder, error)) << error;
		RealVlc::allowAccess(m_folder.string());
		m_sound = m_box.dir() / "sound.wav";
	}

	ProcessResult run(const std::string &script)
	{
		return m_box.run(script, 300, EngineWaits::shortened, {"--sound-file", m_sound.string()});
	}

	// From the list: the folder again, then its nth file.
	static std::string playFile(int n, const std::string &what)
	{
		std::string script = "red           # the folder listed again\n"
							 "await 30000 server response is valid\n";
		for (int i = 0; i < n; ++i)
			script += "down\n";
		return script + "ok            # " + what +
			   "\n"
			   "await 60000 [box] video: first picture\n";
	}
	static std::string backToList()
	{
		return "wait 4000     # the start's volume display (4 s) goes: an Exit would only close it\n"
			   "exit\n"
			   "await 30000 [box] LCD: QUELT-MAIN\n";
	}
	double share(const std::string &shot, int top, int bottom) const
	{
		return whiteShareIn(m_box.shots() / (shot + ".png"), top, bottom);
	}

	fs::path m_folder;
	fs::path m_sound;
};

TEST_P(TracksOnVlc3, OnFourByThreeTheFilesTrackPlaysAndTheAudioKeySwitchesForGood)
{
	BoxSettings settings = settingsFor(m_folder, password());
	m_box.writeSettings(settings);
	ProcessResult r = run("await 60000 server response is valid\n" + playFile(1, "a-tracks.mkv") +
						  "wait 3000     # the file's first track: English\n"
						  "snapshot nosubtitles\n"
						  "audio\n"
						  "await 10000 [quelt]: audio tracks listed\n"
						  "snapshot audiolist\n"
						  "down          # German\n"
						  "ok\n"
						  "await 10000 [quelt]: audio track 2 chosen\n"
						  "wait 8000     # German, once the seconds the receiver held have played\n"
						  "0             # the seek distance: one minute\n"
						  "blue          # a minute on\n"
						  "await 60000 [quelt]: the stream starts again at\n"
						  "await 60000 [box] video: first picture\n"
						  "wait 4000     # still German\n" +
						  backToList() + playFile(2, "b-wide.avi") +
						  "wait 1000     # the screen takes up a picture a moment after its log line\n"
						  "snapshot wide\n" +
						  backToList() + playFile(3, "c-disabled.mp4") +
						  "wait 3000\n"
						  "audio\n"
						  "await 10000 [quelt]: audio tracks listed\n"
						  "down          # the German track, which the MP4 flags disabled\n"
						  "ok\n"
						  "await 10000 [quelt]: audio track 2 chosen\n"
						  "wait 20000    # VLC switches at once; the seconds the receiver held play first\n"
						  "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("no log line with")) << r.output;

	// The wide film between them is told by its picture; its tone is left out
	// here, so the MKV's German runs on into the MP4's English.
	EXPECT_EQ((std::vector<int>{englishTone, germanTone, englishTone, germanTone}),
		tonesHeard(m_sound, {englishTone, germanTone}))
		<< "one track at a time: English, German (kept after the seek), the MP4's English, its German";
	EXPECT_LT(share("nosubtitles", 420, 560), 0.001) << "subtitles are off by default";
	// The list as VLC names the tracks, every line whole.
	std::string list = snapshot("audiolist");
	EXPECT_NE(list.find("\"English (mpga)\""), std::string::npos) << list;
	EXPECT_NE(list.find("\"German (mpga)\""), std::string::npos) << list;
	EXPECT_EQ(list.find("clipped"), std::string::npos) << list;
	// 16:9 in a 4:3 frame: black rows above and below, the middle white.
	EXPECT_LT(share("wide", 10, 60), 0.05);
	EXPECT_LT(share("wide", 516, 566), 0.05);
	EXPECT_GT(share("wide", 250, 320), 0.95);
}

TEST_P(TracksOnVlc3, OnSixteenByNineThePreferredLanguageAndSubtitlesComeAndGo)
{
	BoxSettings settings = settingsFor(m_folder, password());
	settings.audioLanguage = "ger";
	settings.subtitles = 1;
	settings.tvAspect = 1;
	m_box.writeSettings(settings);
	ProcessResult r = run("await 60000 server response is valid\n" + playFile(1, "a-tracks.mkv") +
						  "wait 3000\n"
						  "snapshot subtitles\n"
						  "text\n"
						  "await 10000 [quelt]: subtitle tracks listed\n"
						  "snapshot sublist\n"
						  "up            # Off\n"
						  "ok\n"
						  "await 10000 [quelt]: subtitle track -1 chosen\n"
						  "await 60000 [quelt]: the stream starts again at\n"
						  "await 60000 [box] video: first picture\n"
						  "wait 3000\n"
						  "snapshot off\n" +
						  backToList() + playFile(2, "b-wide.avi") +
						  "wait 1000\n"
						  "snapshot wide\n"
						  "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("no log line with")) << r.output;

	std::vector<int> heard = tonesHeard(m_sound, {englishTone, germanTone});
	EXPECT_EQ(std::vector<int>{germanTone}, heard) << "the preferred language, and nothing of the other";
	EXPECT_GT(share("subtitles", 420, 560), 0.003) << "the .srt beside the file, burned in";
	std::string list = snapshot("sublist");
	EXPECT_NE(list.find("\"Off\""), std::string::npos) << list;
	EXPECT_EQ(list.find("clipped"), std::string::npos) << list;
	EXPECT_LT(share("off", 420, 560), 0.001);
	// 16:9 on a 16:9 television fills the frame.
	EXPECT_GT(share("wide", 10, 60), 0.95);
	EXPECT_GT(share("wide", 250, 320), 0.95);
}

INSTANTIATE_TEST_SUITE_P(Backends, TracksOnVlc3, ::testing::Values(Backend::vlc3), backendName);
} // namespace
