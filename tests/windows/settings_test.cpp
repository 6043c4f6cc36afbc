// The settings window: what it shows of the stored keys, and what it stores.

#include <gtest/gtest.h>

#include <memory>

#include "config/configkeys.h"
#include "host/echeckbox.h"
#include "host/elabel.h"
#include "host/enumber.h"
#include "host/eslider.h"
#include "host/paths.h"
#include "support/windowsfixture.h"
#include "windows/equeltsettings.h"

namespace
{
using namespace windowstest;

class SettingsTest : public WindowTest
{
protected:
	void SetUp() override
	{
		WindowTest::SetUp();
		// As the main window leaves them after loading a store without the
		// keys: continuous play on, no info line.
		AUTOPLAY = 1;
		AUTOINFO = 0;
	}

	std::unique_ptr<eQUELTSettings> open()
	{
		auto window = std::make_unique<eQUELTSettings>();
		window->show();
		return window;
	}

	// Writes an integer key into the shared eConfig instance, the same store the window reads when
	// it opens and writes when it closes.
	static void store(const char *key, int value) { eConfig::getInstance()->setKey(key, value); }
};

TEST_F(SettingsTest, ControlsStandWhereTheyBelong)
{
	auto window = open();
	EXPECT_EQ("QUELT Settings", window->getText());
	// The client rect is given in absolute screen coordinates, while every control below is placed
	// relative to the window.
	EXPECT_EQ(eRect(90, 110, 550, 390), window->getAbsoluteClientRect());
	// Each row gives a control, its expected position and size, and its expected text. The text
	// also labels a failing place check. The buffer label reads 64% for the default value 16,
	// because the percentage is the slider value times four.
	struct
	{
		const eWidget *widget;
		eRect place;
		const char *text;
	} const controls[] = {
		{window->bufferLabel, {20, 20, 170, 24}, "Buffersize [64%]:"},
		{window->bufferSlider, {200, 20, 220, 24}, ""},
		{window->continuousPlay, {20, 50, 250, 35}, "Continous Play"},
		{window->intervalInfos, {20, 100, 350, 35}, "Interval Infos"},
		{l_delay, {455, 100, 300, 35}, ":"},
		{infoDelay, {460, 100, 65, 35}, "5"},
		{l_servset, {20, 150, 300, 35}, "Current Server Set:"},
		{c_servset, {460, 150, 65, 35}, "1"},
		{window->resumePlay, {20, 200, 250, 35}, "Resume Play"},
		{window->audioLabel, {20, 250, 170, 35}, "Audio language:"},
		{window->audioName, {200, 250, 250, 35}, "the file's own"},
		{window->audioLanguage, {460, 250, 65, 35}, "0"},
		{window->subtitlesOn, {20, 300, 350, 35}, "Subtitles"},
	};
	for (const auto &c : controls)
	{
		EXPECT_EQ(c.place, eRect(c.widget->getPosition(), c.widget->getSize())) << c.text;
		EXPECT_EQ(c.text, c.widget->getText());
	}
	// The slider is found by the name "sbsize" and holds the focus when the window opens, so arrow
	// keys move it first.
	EXPECT_EQ(window->bufferSlider, window->search("sbsize"));
	EXPECT_EQ("change streaming Buffersize", window->bufferSlider->getHelpText());
	EXPECT_EQ("no helptext yet", infoDelay->getHelpText());
	EXPECT_EQ("current server set", c_servset->getHelpText());
	EXPECT_EQ(window->bufferSlider, window->getFocus());
}

TEST_F(SettingsTest, OpensWithTheStoredBufferSizeWhenItIsInRange)
{
	// Only values from 4 to 25 are taken from the store. An absent key, 3 or 26 opens at the
	// default 16. The label shows value × 4 percent, so 4 shows 16% and 25 shows 100%.
	struct
	{
		int stored; // -1: absent
		int shown;
		const char *label;
	} const cases[] = {
		{-1, 16, "Buffersize [64%]:"}, {16, 16, "Buffersize [64%]:"}, {3, 16, "Buffersize [64%]:"},
		{26, 16, "Buffersize [64%]:"}, {4, 4, "Buffersize [16%]:"}, {25, 25, "Buffersize [100%]:"},
	};
	for (const auto &c : cases)
	{
		// The key is deleted first so the absent case is truly absent and no value is left over
		// from the previous case.
		eConfig::getInstance()->delKey(configkey::buffersize);
		if (c.stored >= 0)
			store(configkey::buffersize, c.stored);
		{
			// The inner block ends the window's life before the store is read, since closing is
			// what writes the value.
			auto window = open();
			EXPECT_EQ(c.shown, window->bufferSlider->getValue()) << c.stored;
			EXPECT_EQ(c.label, window->bufferLabel->getText()) << c.stored;
		}
		// Closing without a touch stores what was shown.
		EXPECT_EQ(c.shown, intKey(configkey::buffersize, -1)) << c.stored;
	}
}

TEST_F(SettingsTest, TheSliderStoresItsValueAtOnce)
{
	{
		auto window = open();
		// Fourteen presses move the slider from 16 down to 2. It accepts 2 even though 2 lies
		// below the range a window will open with. The label then reads 2 × 4 = 8%.
		press(RcKey::left, 14);
		EXPECT_EQ(2, window->bufferSlider->getValue());
		EXPECT_EQ("Buffersize [8%]:", window->bufferLabel->getText());
		// Stored and written out before the window closes.
		EXPECT_EQ(2, intKey(configkey::buffersize, -1));
		// A second eConfig opened on the same file shows the value reached the disk, not only the
		// shared instance. A return of 0 is taken as success.
		eConfig onDisk;
		ASSERT_EQ(0, onDisk.open(eConfig::getInstance()->file()));
		int written = -1;
		onDisk.getKey(configkey::buffersize, written);
		EXPECT_EQ(2, written);
	}
	EXPECT_EQ(2, intKey(configkey::buffersize, -1));
	// Below the range the store holds: the next window starts from the default.
	auto again = open();
	// The stored 2 is below 4, so this window falls back to 16.
	EXPECT_EQ(16, again->bufferSlider->getValue());
}

TEST_F(SettingsTest, TheIntervalIsStoredInMinutesAndUsedInMilliseconds)
{
	// The store keeps minutes and INFODELAY holds milliseconds, minutes × 60000, so 7 gives
	// 420000. Entering 0 stores 5, two digits form 12, and no digits keeps the stored 3.
	struct
	{
		std::initializer_list<RcKey> digits;
		int stored, delay;
	} const cases[] = {
		{{RcKey::digit0}, 5, 300000},
		{{RcKey::digit7}, 7, 420000},
		{{RcKey::digit1, RcKey::digit2}, 12, 720000},
		{{}, 3, 180000}, // as stored
	};
	for (const auto &c : cases)
	{
		// Interval infos are switched on so the interval field is shown, and the interval is reset
		// to 3 before each case.
		store(configkey::autoinfo, 1);
		store(configkey::infodelay, 3);
		{
			auto window = open();
			ASSERT_TRUE(infoDelay->isVisibleOnScreen());
			window->setFocus(infoDelay);
			press(c.digits);
		}
		EXPECT_EQ(c.stored, intKey(configkey::infodelay, -1));
		EXPECT_EQ(c.delay, INFODELAY);
		EXPECT_EQ(1, AUTOINFO);
	}
}

TEST_F(SettingsTest, IntervalInfosShowsAndHidesTheInterval)
{
	auto window = open();
	// SetUp left AUTOINFO at 0, and the box opens unchecked with the interval and its label
	// hidden.
	EXPECT_EQ(0, window->intervalInfos->isChecked());
	EXPECT_FALSE(infoDelay->isVisible());
	EXPECT_FALSE(l_delay->isVisible());

	window->setFocus(window->intervalInfos);
	// Each ok toggles the box. While it is checked, ". Timeinterval" is added to its text and the
	// interval controls are shown.
	press({RcKey::ok});
	EXPECT_EQ("Interval Infos. Timeinterval", window->intervalInfos->getText());
	EXPECT_TRUE(infoDelay->isVisible());
	EXPECT_TRUE(l_delay->isVisible());

	press({RcKey::ok});
	EXPECT_EQ("Interval Infos", window->intervalInfos->getText());
	EXPECT_FALSE(infoDelay->isVisible());
	EXPECT_FALSE(l_delay->isVisible());
}

TEST_F(SettingsTest, EveryChangeOfTheServerSetAsksForARestart)
{
	// Every change of the set number raises one info box, so "0, then 3" raises two. Leaving it
	// alone raises none. Zero and one step left from 2 both end at set 1.
	struct
	{
		const char *name;
		std::initializer_list<RcKey> digits;
		int stored;
		size_t boxes;
	} const cases[] = {
		{"unchanged", {}, 2, 0},
		{"set 0", {RcKey::digit0}, 1, 1},
		{"set 3", {RcKey::digit3}, 3, 1},
		{"0, then 3", {RcKey::digit0, RcKey::digit3}, 3, 2},
		{"one step down", {RcKey::left}, 1, 1},
	};
	for (const auto &c : cases)
	{
		store(configkey::checkset, 2);
		// BoxWatcher records each box's message, caption and flags. The queue holds one ok per
		// expected box, so each box is answered and closed.
		BoxWatcher boxes(host.loop());
		KeyQueue answers(&host.loop());
		for (size_t i = 0; i < c.boxes; ++i)
			answers.push(RcKey::ok);
		{
			auto window = open();
			window->setFocus(c_servset);
			press(c.digits);
		}
		EXPECT_EQ(c.stored, intKey(configkey::checkset, -1)) << c.name;
		ASSERT_EQ(c.boxes, boxes.messages.size()) << c.name;
		for (size_t i = 0; i < c.boxes; ++i)
		{
			EXPECT_EQ("You have to restart QUELT to take effect of changes", boxes.messages[i]);
			EXPECT_EQ("Info", boxes.captions[i]);
			EXPECT_EQ(17, boxes.flags[i]);
		}
		// No answers left over means each expected box consumed its ok.
		EXPECT_EQ(0u, answers.pending()) << c.name;
	}
}

TEST_F(SettingsTest, AStoredSetNumberThatNamesNoSetShowsAndStoresSetOne)
{
	// A stored 7, 0 or -3 names no set, so the window shows 1 and stores 1 on close.
	for (int stored : {7, 0, -3})
	{
		store(configkey::checkset, stored);
		{
			auto window = open();
			EXPECT_EQ(1, c_servset->getNumber()) << stored;
		}
		EXPECT_EQ(1, intKey(configkey::checkset, -1)) << stored;
	}
}

TEST_F(SettingsTest, ClosingStoresEveryValueAndRemovesTheObsoleteKeys)
{
	// A switch without a stored value shows, and so saves, what the plug-in
	// does at the moment.
	struct
	{
		// A stored switch wins over the running value. With nothing stored, any nonzero running
		// value, such as 7, shows checked and is saved as 1.
		int stored;  // -1: absent, for both switches
		int running; // AUTOPLAY and AUTOINFO as the window opens
		int saved;
	} const cases[] = {{-1, 7, 1}, {-1, 0, 0}, {1, 0, 1}, {0, 7, 0}};
	for (const auto &c : cases)
	{
		// All five keys are cleared so the window falls back to its defaults: interval 5, set 1
		// and buffer size 16.
		for (const char *key : {configkey::autoplay, configkey::autoinfo, configkey::infodelay, configkey::checkset,
				 configkey::buffersize})
			eConfig::getInstance()->delKey(key);
		if (c.stored >= 0)
		{
			store(configkey::autoplay, c.stored);
			store(configkey::autoinfo, c.stored);
		}
		// These two keys are planted only to check that closing removes them.
		store(configkey::mainOS, 1);
		eConfig::getInstance()->setKey(configkey::vlcVersion, "0.8.6");
		AUTOPLAY = AUTOINFO = c.running;
		{
			auto window = open();
			EXPECT_EQ(c.saved, window->continuousPlay->isChecked());
			EXPECT_EQ(c.saved, window->intervalInfos->isChecked());
		}
		EXPECT_EQ(c.saved, intKey(configkey::autoplay, -1));
		EXPECT_EQ(c.saved, intKey(configkey::autoinfo, -1));
		EXPECT_EQ(c.saved, AUTOPLAY);
		EXPECT_EQ(c.saved, AUTOINFO);
		EXPECT_EQ(5, intKey(configkey::infodelay, -1));
		EXPECT_EQ(300000, INFODELAY);
		EXPECT_EQ(1, intKey(configkey::checkset, -1));
		EXPECT_EQ(16, intKey(configkey::buffersize, -1));
		EXPECT_FALSE(hasKey(configkey::mainOS));
		EXPECT_FALSE(hasKey(configkey::vlcVersion));
	}
}

TEST_F(SettingsTest, ResumePlayShowsAndStoresTheResumeSwitch)
{
	struct
	{
		int stored; // -1: absent
		bool toggled;
		int saved;
	} const cases[] = {{-1, false, 1}, {0, false, 0}, {1, false, 1}, {7, false, 1}, {1, true, 0}, {0, true, 1}};
	for (const auto &c : cases)
	{
		eConfig::getInstance()->delKey(configkey::resume);
		if (c.stored >= 0)
			store(configkey::resume, c.stored);
		{
			auto window = open();
			EXPECT_EQ(c.stored != 0, window->resumePlay->isChecked()) << c.stored;
			if (c.toggled)
				window->resumePlay->setCheck(!window->resumePlay->isChecked());
		}
		EXPECT_EQ(c.saved, intKey(configkey::resume, -1)) << c.stored << (c.toggled ? " toggled" : "");
	}
}

// The audio language is a number over a fixed list, named beside it; closing
// stores its code, or nothing for the file's own track. Subtitles are a switch.
TEST_F(SettingsTest, AudioLanguageAndSubtitlesShowAndStoreTheirKeys)
{
	struct
	{
		const char *stored;
		int number;     // what the window shows
		const char *name;
		int chosen;     // the number set, -1: left alone
		const char *saved;
	} const cases[] = {
		{"", 0, "the file's own", -1, ""},
		{"ger", 2, "German", -1, "ger"},
		{"ger", 2, "German", 3, "fre"},
		{"xx'; rm", 0, "the file's own", -1, ""},
		{"eng", 1, "English", 0, ""},
		{"jpn", 16, "Japanese", -1, "jpn"},
	};
	for (const auto &c : cases)
	{
		eConfig::getInstance()->setKey(configkey::audiolang, c.stored);
		{
			auto window = open();
			EXPECT_EQ(c.number, window->audioLanguage->getNumber()) << c.stored;
			EXPECT_EQ(c.name, window->audioName->getText()) << c.stored;
			if (c.chosen >= 0)
			{
				window->audioLanguage->setNumber(c.chosen);
				window->showAudioLanguage();
			}
		}
		// The "unset" preset would survive if closing deleted the key. The expected empty strings
		// therefore show that closing writes an empty code.
		eString saved = "unset";
		eConfig::getInstance()->getKey(configkey::audiolang, saved);
		EXPECT_EQ(c.saved, saved) << c.stored << " " << c.chosen;
	}

	// With the key removed, the subtitles switch opens off.
	eConfig::getInstance()->delKey(configkey::subtitles);
	{
		auto window = open();
		EXPECT_FALSE(window->subtitlesOn->isChecked()) << "off by default";
		window->subtitlesOn->setCheck(1);
	}
	EXPECT_EQ(1, intKey(configkey::subtitles, -1));
}

TEST_F(SettingsTest, RunsUntilExitAndSavesOnTheWayOut)
{
	store(configkey::autoplay, 0);
	KeyQueue keys(&host.loop());
	// Right raises the buffer size from 16 to 17, down moves to continuous play, ok checks it, and
	// exit ends run.
	keys.push({RcKey::right, RcKey::down, RcKey::ok, RcKey::exit});

	eQUELTSettings::run();

	EXPECT_EQ(0u, keys.pending());
	EXPECT_EQ(17, intKey(configkey::buffersize, -1));
	EXPECT_EQ(1, intKey(configkey::autoplay, -1));
	EXPECT_EQ(1, AUTOPLAY);
	// After run returns, c_servset holds nullptr.
	EXPECT_EQ(nullptr, c_servset);
}
} // namespace
