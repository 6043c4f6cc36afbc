// The audio and text keys while a file plays on VLC 3: the file's tracks as
// VLC lists them, the one asked for focused, and the chosen one switched to.

#include "support/sessionfixture.h"
#include "support/testfiles.h"
#include "vlc/vlcdialect.h"
#include "windows/equelttracks.h"

namespace
{
using namespace sessiontest;

class TrackChoiceTest : public SessionTest
{
protected:
	void SetUp() override
	{
		SessionTest::SetUp();
		useDialect("lua");
		vlc.setStatusXml(readSourceFile("tests/fixtures/vlc3/status-tracks-en.xml"));
		serveEndlessStreams();
		// The track window is answered here; the notices close by themselves.
		watcher->answer = false;
		m_hook = host.loop().addIdleHook([this] { return answerTracks(); });
	}
	void TearDown() override
	{
		host.loop().removeIdleHook(m_hook);
		SessionTest::TearDown();
		setActiveVlcDialect(classicDialect());
	}

	void useDialect(const char *api)
	{
		host.writeFile("/var/tuxbox/config/quelt.xml",
			eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" stream-port=\"%d\" "
							"user=\"\" pass=\"quelt\" api=\"%s\"/>"
							"<config name=\"set1\" startdir=\"/media/films\" cddrive=\"D:\"/>"
							"<setup name=\"File\" pic=\"mpg.png\" ext=\"MPG\" Videorate=\"1024\" "
							"Videotranscode=\"1\" Videocodec=\"mpeg2\" Videosize=\"704x576\" Audiorate=\"192\" "
							"Audiotranscode=\"1\" fps=\"25\" soutadd=\"\"/></vlc>",
				vlc.webPort(), vlc.streamPort(), api));
	}

	// The first file plays on, with the first supervision tick over.
	void startPlaying()
	{
		press({RcKey::down, RcKey::ok});
		runFor(1800);
		ASSERT_EQ(STATUS_PLAYING, engine->status.load());
		vlc.clearRequests();
	}

	// What the track window showed, and the line it is to choose (-1: Exit).
	std::vector<eString> lines;
	int focused = -1;
	int choose = -1;

	std::vector<eString> trackCommands() const
	{
		std::vector<eString> out;
		for (const eString &command : commands())
			if (command.left(11) == "audio_track" || command.left(14) == "subtitle_track" ||
				command.left(7) == "in_play")
				out.push_back(command.left(command.find("&input") == eString::npos ? command.size()
																					: command.find("&input")));
		return out;
	}

private:
	bool answerTracks()
	{
		auto *window = dynamic_cast<eQUELTTracks *>(eWidget::keyTarget());
		if (!window || !lines.empty() || window->list->getCount() == 0)
			return false;
		for (eListBoxEntry *entry : window->list->getEntries())
			lines.push_back(entry->getText());
		focused = window->list->getCurrentIndex();
		if (choose < 0)
			KeyRouter::deliver(RcKey::exit);
		else
		{
			window->list->setCurrent(choose);
			KeyRouter::deliver(RcKey::ok);
		}
		return true;
	}
	eMainloop::IdleHookId m_hook = 0;
};

TEST_F(TrackChoiceTest, TheAudioKeyListsTheTracksAndSwitchesToTheChosenOne)
{
	eConfig::getInstance()->setKey(configkey::audiolang, "ger");
	choose = 0;
	auto window = openBrowser();
	runInside(*window, [&] {
		startPlaying();
		press({RcKey::audio});
	});
	EXPECT_EQ((std::vector<eString>{"English (mpga)", "German (mpga)"}), lines);
	EXPECT_EQ(1, focused) << "the preferred language is the one asked for";
	EXPECT_EQ(std::vector<eString>{"audio_track&val=1"}, trackCommands());
	EXPECT_EQ(1, engine->stream() ? engine->stream()->audioTrack : -1);
}

TEST_F(TrackChoiceTest, TheTextKeyOffersOffFirstAndLoadsSubtitlesLeftOutAtTheStart)
{
	choose = 1; // the German subtitle track
	auto window = openBrowser();
	runInside(*window, [&] {
		startPlaying();
		press({RcKey::text});
	});
	EXPECT_EQ((std::vector<eString>{"Off", "German (subt)", "Track 2 (subt)"}), lines);
	EXPECT_EQ(0, focused) << "subtitles are off by default";
	// Burned-in subtitles come with a restart where the viewer is, the track
	// chosen from its first picture.
	EXPECT_EQ(std::vector<eString>{"in_play"}, trackCommands());
	for (const eString &command : commands())
	{
		if (command.left(7) == "in_play")
		{
			EXPECT_EQ(eString::npos, command.find("no-spu")) << command;
			EXPECT_NE(eString::npos, command.find("&option=:sub-track-id%3D3")) << command;
		}
	}
}

TEST_F(TrackChoiceTest, TheClassicInterfaceOffersNoChoice)
{
	useDialect("classic");
	auto window = openBrowser();
	runInside(*window, [&] {
		startPlaying();
		press({RcKey::audio, RcKey::text});
	});
	EXPECT_TRUE(lines.empty());
	ASSERT_EQ(2u, watcher->shown.size());
	EXPECT_EQ("This VLC does not offer a choice of tracks: it needs VLC 2 or newer.", watcher->shown[0].text);
	EXPECT_TRUE(trackCommands().empty());
}
} // namespace
