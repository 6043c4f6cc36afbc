// Browsing and playing against each VLC: the keys a viewer presses, what VLC
// was asked to do or was seen doing, what the decoder played and what the
// screen showed.

#include <algorithm>
#include <atomic>

#include "support/endtoend.h"
#include "support/tsstream.h"

namespace
{
size_t occurrences(const std::string &text, const std::string &what)
{
	size_t n = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		++n;
	return n;
}

// The recorded stream over and over, paced as VLC sends a long file, until the
// double is told to stop (or to play something else): then the stream ends,
// as VLC ends it.
class UntilStopped : public VlcDouble::ByteSource
{
public:
	UntilStopped(const VlcDouble &vlc, const std::string &clip)
		: m_vlc(vlc), m_clip(clip), m_known(vlc.targets().size())
	{
	}

	size_t read(char *buffer, size_t max) override
	{
		std::vector<eString> targets = m_vlc.targets();
		for (size_t i = m_known; i < targets.size(); ++i)
			if (targets[i].find("command=pl_stop") != eString::npos ||
				targets[i].find("command=in_play") != eString::npos)
				return 0;
		return m_clip.read(buffer, max);
	}

private:
	const VlcDouble &m_vlc;
	RepeatedBytes m_clip;
	size_t m_known;
};

TEST_P(EndToEnd, BrowsesAndPlaysOnToTheEndOfTheList)
{
	watchVlc();
	// Against VLC 3 the engine keeps the waits it has on a receiver: the end of
	// each file is played out for the full seven seconds.
	ProcessResult r = runBox("wait 1500\n"
							 "snapshot browse\n"
							 "down\n"
							 "down\n"
							 "down\n"
							 "down          # Clip One.mpg\n"
							 "ok            # plays, then film.avi and song.mp3\n"
							 "wait 2500     # the first supervision tick: now the colour keys act\n"
							 "green         # at the end of the list: restart the GUI\n"
							 "wait 150000   # continuous play ends the run before this wait does\n"
							 "snapshot never\n",
		realVlc() ? EngineWaits::product : EngineWaits::shortened);
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(12, r.exitStatus) << r.output;
	EXPECT_NE(r.output.find("the plug-in restarted the GUI"), std::string::npos) << r.output;

	std::string browse = snapshot("browse");
	EXPECT_NE(browse.find("text=\"File: " + media().string() + "\""), std::string::npos) << browse;
	for (const char *name : {"Long", "Series", "Trouble", "Clip One.mpg", "film.avi", "song.mp3"})
		EXPECT_NE(browse.find(std::string("\"") + name + "\""), std::string::npos) << name << " in\n" << browse;

	EXPECT_EQ((std::vector<std::string>{"Clip One.mpg", "film.avi", "song.mp3"}), playedFiles());
	// VLC's transcoded stream carries its audio on PID 0xC8 and its video on
	// 0x64; each start found them, and the decoder, which plays only the PIDs
	// it was given, decoded both.
	EXPECT_EQ(3u, occurrences(r.output, "[quelt]: audiopid: 200")) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("[box] decoder: PID")) << r.output;
	EXPECT_GT(decodedVideoFrames(r.output), 100u) << r.output;
	EXPECT_GT(decodedAudioFrames(r.output), 100u) << r.output;
}

TEST_P(EndToEnd, ShowsTheInfobarPausesSeeksAndSkips)
{
	if (m_double)
	{
		m_double->setStreamSource([this] { return std::make_unique<UntilStopped>(*m_double, m_clip); });
		// About the rate of VLC's transcoded stream.
		m_double->setStreamRate(160000);
		m_double->setStatusXml("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n"
							   "<volume>256</volume>\n<length>120</length>\n<time>20</time>\n"
							   "<state>playing</state>\n<position>16</position>\n<information>\n"
							   "<category name=\"Stream 0\">\n<info name=\"Type\">Video</info>\n"
							   "<info name=\"Codec\">mp4v</info>\n<info name=\"Aufl\xc3\xb6sung\">720x576</info>\n"
							   "</category>\n</information>\n</root>\n");
	}
	watchVlc();
	ProcessResult r = runBox("wait 1500\n"
							 "down\n"
							 "ok            # into Long\n"
							 "down\n"
							 "ok            # lecture1.avi plays\n"
							 "await 20000 [box] video: first picture\n"
							 "wait 2500     # the first supervision tick: now OK opens the infobar\n"
							 "ok            # the infobar\n"
							 "wait 3000\n"
							 "snapshot infobar\n"
							 "ok\n"
							 "wait 2000\n"
							 "yellow        # pause\n"
							 "wait 1000\n"
							 "snapshot paused\n"
							 "wait 3000\n"
							 "yellow        # resume\n"
							 "wait 6000\n"
							 "blue          # seek a minute on\n"
							 "wait 6000\n"
							 "9             # skip mode\n"
							 "wait 4500\n"
							 "blue          # skip to lecture2.avi, which starts once the first has played out\n"
							 "await 60000 [quelt]: end of stream\n"
							 "await 60000 [box] video: first picture\n"
							 "wait 1500\n"
							 "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;

	// The infobar shows what VLC's status says of the input.
	std::string infobar = snapshot("infobar");
	EXPECT_NE(infobar.find("\"pro_name\" 30,468 140x24 text=\"CODEC: mp4v\""), std::string::npos) << infobar;
	EXPECT_NE(infobar.find("\"videoformat\" 30,492 140x24 text=\"720x576\""), std::string::npos) << infobar;
	EXPECT_NE(infobar.find("text=\"lecture1.avi\""), std::string::npos) << infobar;
	EXPECT_NE(snapshot("paused").find("Stream paused. Press yellow or green to release."), std::string::npos);

	if (m_double)
	{
		std::vector<std::string> steps = doubleSteps();
		EXPECT_TRUE(inOrder(steps, {"in_play lecture1.avi", "pl_pause", "pl_pause", "seek&val=%2B1m", "pl_stop",
									   "in_play lecture2.avi"}))
			<< ::testing::PrintToString(steps);
	}
	else
	{
		// What the requests did to VLC: it paused and played on, it jumped a
		// minute on, and it stopped the first lecture for the second.
		std::vector<StatusSample> samples = m_watch->samples();
		auto at = [&](auto from, auto wanted) { return std::find_if(from, samples.end(), wanted); };
		auto paused = at(samples.begin(), [](const StatusSample &s) { return s.state == "paused"; });
		auto resumed = at(paused, [](const StatusSample &s) { return s.state == "playing"; });
		auto sought = at(resumed, [](const StatusSample &s) { return s.file == "lecture1.avi" && s.time >= 60; });
		auto second = at(sought, [](const StatusSample &s) { return s.file == "lecture2.avi"; });
		EXPECT_NE(samples.end(), paused);
		EXPECT_NE(samples.end(), resumed);
		EXPECT_NE(samples.end(), sought);
		EXPECT_NE(samples.end(), second) << r.output;
	}
	EXPECT_EQ((std::vector<std::string>{"lecture1.avi", "lecture2.avi"}), playedFiles());
	EXPECT_GT(decodedVideoFrames(r.output), 100u) << r.output;
}

// Stopped in the middle, a file starts there again: the start offset takes it
// past its first minute without playing that in real time, Exit remembers
// where VLC was, and the folder listed anew offers that minute.
TEST_P(EndToEnd, AFileStoppedInTheMiddleStartsThereAgain)
{
	writeSettings(media() / "Series/Feature", password());
	if (m_double)
	{
		m_double->setStreamSource([this] { return std::make_unique<UntilStopped>(*m_double, m_clip); });
		m_double->setStreamRate(160000);
		// Where VLC 3 stands at the Exit below: 2 min 10 s into 5 min.
		m_double->setStatusXml(VlcDouble::playingStatusXml(130, 300));
	}
	watchVlc();
	ProcessResult r = runBox("wait 1500\n"
							 "down          # feature.mpg\n"
							 "6\n"
							 "6             # start offset: 2 min\n"
							 "ok            # plays from minute 2\n"
							 "await 60000 [box] video: first picture\n"
							 "wait 12000    # VLC's clock well past what the buffer holds\n"
							 "exit          # stops it in minute 2\n"
							 "wait 1500\n"
							 "red           # the folder listed again\n"
							 "wait 1000\n"
							 "down\n"
							 "snapshot again\n"
							 "wait 4000     # the rest of the wait after Exit\n"
							 "ok            # from minute 2 again\n"
							 "await 60000 [box] video: first picture\n"
							 "wait 3000\n"
							 "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	const std::string path = (media() / "Series/Feature/feature.mpg").string();
	EXPECT_NE(r.output.find("[quelt]: resume " + path + " at 2 min"), std::string::npos) << r.output;
	std::string again = snapshot("again");
	EXPECT_NE(again.find("Startoffset: 02min.\\nFile: feature.mpg"), std::string::npos) << again;

	if (m_double)
	{
		std::vector<std::string> steps = doubleSteps();
		EXPECT_TRUE(inOrder(steps, {"in_play feature.mpg", "seek&val=%2B2m", "pl_stop", "browse", "in_play feature.mpg",
									   "seek&val=%2B2m"}))
			<< ::testing::PrintToString(steps);
	}
	else
	{
		// VLC played the file from minute 2, stopped, and played it again
		// from minute 2 on: from the key frame before it, which in this clip
		// may be seconds before.
		std::vector<StatusSample> samples = m_watch->samples();
		auto after = [&](auto from, auto wanted) {
			return from == samples.end() ? from : std::find_if(from + 1, samples.end(), wanted);
		};
		auto playing = std::find_if(samples.begin(), samples.end(),
			[](const StatusSample &s) { return s.file == "feature.mpg" && s.time >= 110; });
		auto stopped = after(playing, [](const StatusSample &s) { return s.state != "playing" && s.state != "paused"; });
		auto resumed = after(stopped,
			[](const StatusSample &s) { return s.file == "feature.mpg" && s.time >= 110 && s.time < 180; });
		EXPECT_NE(samples.end(), playing);
		EXPECT_NE(samples.end(), stopped);
		EXPECT_NE(samples.end(), resumed) << m_vlc->log();
	}
	EXPECT_GT(decodedVideoFrames(r.output), 50u) << r.output;
}

// Names with "+", "%" and accents: listed as VLC names them, entered, and
// played, each asked for by the bytes VLC gave.
TEST_P(EndToEnd, OddNamesAreListedEnteredAndPlayed)
{
	writeSettings(media() / "Series/Odd", password());
	watchVlc();
	ProcessResult r = runBox("wait 1500\n"
							 "snapshot odd\n"
							 "down\n"
							 "ok            # into \"dir +\xc3\xa9\"\n"
							 "snapshot inside\n"
							 "ok            # .. back up\n"
							 "down\n"
							 "down          # 100%.avi\n"
							 "ok            # plays, then a+b.avi and caf\xc3\xa9.avi\n"
							 "await 150000 [quelt]: end of the play list\n"
							 "wait 1000\n"
							 "snapshot back\n"
							 "quit\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_EQ(std::string::npos, r.output.find("no log line with")) << r.output;

	std::string odd = snapshot("odd");
	for (const char *name : {"dir +\xc3\xa9", "100%.avi", "a+b.avi", "caf\xc3\xa9.avi"})
		EXPECT_NE(odd.find(std::string("\"") + name + "\""), std::string::npos) << name << " in\n" << odd;
	std::string back = snapshot("back");
	EXPECT_NE(back.find("\"a+b.avi\""), std::string::npos) << "the list is back after the last file\n" << back;
	std::string inside = snapshot("inside");
	EXPECT_NE(inside.find("\"x.avi\""), std::string::npos) << inside;
	EXPECT_EQ((std::vector<std::string>{"100%.avi", "a+b.avi", "caf\xc3\xa9.avi"}), playedFiles()) << r.output;
	EXPECT_GT(decodedVideoFrames(r.output), 100u) << r.output;
}

TEST_P(EndToEnd, AWrongPasswordShowsTheNoConnectionList)
{
	if (realVlc())
		writeSettings(media(), "wrong");
	else
		m_double->setStatusCode(401);
	ProcessResult r = runBox("wait 2500\n"
							 "snapshot refused\n"
							 "exit\n"
							 "wait 1500\n"
							 "exit\n"
							 "wait 30000\n"
							 "snapshot never\n");
	ASSERT_FALSE(r.timedOut) << r.output;
	EXPECT_EQ(0, r.exitStatus) << r.output;
	EXPECT_NE(r.output.find("plugin_exec returned 0"), std::string::npos) << r.output;
	std::string refused = snapshot("refused");
	EXPECT_NE(refused.find("text=\"QUELT: NO CONNECTION TO VLC - PLEASE CHECK\""), std::string::npos) << refused;
	EXPECT_EQ(21u, occurrences(refused, "\"NO CONNECTION TO VLC SERVER AVAILABLE\"")) << refused;
	EXPECT_NE(refused.find("VLC refused the password"), std::string::npos) << refused;
}

INSTANTIATE_TEST_SUITE_P(Backends, EndToEnd, ::testing::Values(Backend::vlc3, Backend::classicDouble), backendName);
} // namespace
