// The video plane under the on-screen display: the test card while the live
// service plays, the decoder's pictures with their aspect kept, the still picture
// handed over by the still-picture tool, and the LCD.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "box/boxdecoder.h"
#include "box/boxscreen.h"
#include "box/stillpicture.h"
#include "host/eavswitch.h"
#include "host/eservice.h"
#include "host/ezaplcd.h"
#include "host/mainloop.h"
#include "support/hostfixture.h"
#include "support/process.h"
#include "support/screenfixture.h"
#include "support/testfiles.h"
#include "support/tsstream.h"

namespace fs = std::filesystem;
using ScreenTest::near;

namespace
{
// The service is stopped on both ends, so every test starts on black and none leaves the live
// service playing.
class Video : public ::testing::Test
{
protected:
	Video()
	{
		eServiceInterface::getInstance()->stop();
		screen.start(true, 1);
	}
	~Video() override { eServiceInterface::getInstance()->stop(); }

	// Turns the loop until cond holds; a posted closure from another thread wakes it.
	template <class Cond>
	bool turnUntil(Cond cond)
	{
		// At most 10000 turns. cond is checked once more at the end, so the result is the real
		// state even when the limit is reached.
		for (int i = 0; i < 10000 && !cond(); ++i)
			host.loop().processOneEvent(true);
		return cond();
	}

	// The still-picture tool as the box root holds it.
	std::string installTool()
	{
		// The tool is copied into this test's root over any earlier copy, so each test runs it
		// from its own box root.
		fs::path bin = fs::path(host.root().c_str()) / "var/bin";
		fs::create_directories(bin);
		fs::copy_file(stagedBoxRoot().string() + "/var/bin/showiframe", bin / "showiframe",
			fs::copy_options::overwrite_existing);
		return (bin / "showiframe").string();
	}

	HostFixture host;
	Watchdog watchdog{120, "a video plane test"};
	BoxScreen screen{&host.loop()};
};

DecodedPicture solid(int w, int h, int aspectNum, int aspectDen, uint32_t argb)
{
	DecodedPicture p;
	p.width = w;
	p.height = h;
	p.aspectNum = aspectNum;
	p.aspectDen = aspectDen;
	p.argb.assign(size_t(w) * h, argb);
	p.serial = 1;
	return p;
}

std::string stagedStill()
{
	return stagedBoxRoot().string() + "/var/tuxbox/config/enigma/pictures/quelt/quelt.mvi";
}
} // namespace

// Aspect is the display aspect. 16:9 on the 4:3 screen gives a height of 576 * (4/3) / (16/9) =
// 432, with bars of 72. 11:9 gives a width of 720 * (11/9) / (4/3) = 660, offset 30. 352x288 with
// 0:0 falls back to the frame's own 352:288 = 11:9 and matches that case. A zero width gives an
// empty rectangle.
TEST(VideoPlaneFit, KeepsTheDisplayAspectOnTheFourByThreeScreen)
{
	struct Case
	{
		int w, h, num, den;
		eRect expected;
	};
	const Case cases[] = {
		{720, 576, 4, 3, eRect(0, 0, 720, 576)},
		{720, 576, 16, 9, eRect(0, 72, 720, 432)},
		{704, 576, 11, 9, eRect(30, 0, 660, 576)},
		{352, 288, 0, 0, eRect(30, 0, 660, 576)},
		{1920, 1080, 16, 9, eRect(0, 72, 720, 432)},
		{0, 576, 4, 3, eRect()},
	};
	for (const Case &c : cases)
		EXPECT_EQ(VideoPlane::fit(c.w, c.h, c.num, c.den), c.expected) << c.w << "x" << c.h << " " << c.num << ":" << c.den;
}

// On a 16:9 television the 720x576 frame is shown at 16:9: a 16:9 picture
// fills it, a 4:3 one gets bars at the sides.
TEST(VideoPlaneFit, FillsTheSixteenByNineScreenWithASixteenByNinePicture)
{
	// The shared switch is set to 16:9. A 4:3 picture then gets 720 * (4/3) / (16/9) = 540, offset
	// 90. A 12:5 picture gets 576 * (16/9) / (12/5) = 426.7, rounded to 427, offset 74.
	eAVSwitch::getInstance()->aspect = eAVSwitch::Aspect::sixteenNine;
	EXPECT_EQ(VideoPlane::fit(720, 576, 16, 9), eRect(0, 0, 720, 576));
	EXPECT_EQ(VideoPlane::fit(720, 576, 4, 3), eRect(90, 0, 540, 576));
	EXPECT_EQ(VideoPlane::fit(1920, 800, 12, 5), eRect(0, 74, 720, 427));
	// Restores the shared switch, because the other fit cases assume a 4:3 screen.
	eAVSwitch::getInstance()->aspect = eAVSwitch::Aspect::fourThree;
}

TEST_F(Video, TheTestCardShowsWhileTheLiveServicePlays)
{
	EXPECT_EQ(screen.videoPlane().source(), VideoPlane::Source::black);
	eServiceReference live;
	live.type = 1;
	live.descr = "Test card";
	eServiceInterface::getInstance()->play(live);
	EXPECT_EQ(screen.videoPlane().source(), VideoPlane::Source::testCard);
	// The second colour bar is 75 % yellow.
	EXPECT_TRUE(near(screen.composeNow().at(210, 250), 0xffbfbf00u, 3));

	eServiceInterface::getInstance()->stop();
	EXPECT_EQ(screen.videoPlane().source(), VideoPlane::Source::black);
	EXPECT_EQ(screen.composeNow().at(210, 250), 0xff000000u);
}

TEST_F(Video, TheDecodersPictureIsScaledWithItsAspectUnderTheOsd)
{
	screen.videoPlane().setDecodedSource([](DecodedPicture &out) {
		// On the 4:3 screen the 16:9 picture fills rows 72 to 503. Row 70 and row 505 lie just
		// outside that band and stay black, and row 288 lies in it.
		out = solid(64, 36, 16, 9, 0xffc02020u);
		return true;
	});
	screen.videoPlane().decodedPictureArrived();
	const ScreenFrame &f = screen.composeNow();
	EXPECT_EQ(f.at(360, 288), 0xffc02020u);
	EXPECT_EQ(f.at(360, 70), 0xff000000u);
	EXPECT_EQ(f.at(360, 505), 0xff000000u);
	// Removes the callback before the screen goes.
	screen.videoPlane().setDecodedSource(nullptr);
}

TEST_F(Video, TheStillPictureToolHandsItsPictureToTheBox)
{
	std::string socketPath = host.root() + "/dev/video", error;
	fs::create_directories(host.root() + "/dev");
	// The socket lives under this test's root, so the tool finds the box only through that root.
	ASSERT_TRUE(screen.listenForStillPictures(socketPath, error)) << error;
	std::string tool = installTool();

	ProcessResult r = runProcess({tool, "/var/tuxbox/config/enigma/pictures/quelt/quelt.mvi"}, 30);
	// Exit status 2 means the tool found no picture at the receiver path, because the file has not
	// been placed in this root.
	EXPECT_EQ(r.exitStatus, 2) << "the receiver path is not in this root yet: " << r.output;

	r = runProcess({tool, stagedStill()}, 30);
	ASSERT_EQ(r.exitStatus, 0) << r.output;
	ASSERT_TRUE(turnUntil([&] { return screen.videoPlane().source() == VideoPlane::Source::still; }));
	// The background's orange play sign, in the middle of the 4:3 picture.
	uint32_t sign = screen.composeNow().at(330, 225);
	// The red component is high and the blue one low.
	EXPECT_GT((sign >> 16) & 0xff, 200u);
	EXPECT_LT(sign & 0xff, 80u);

	// Bytes that are no picture change nothing; the tool says so.
	std::string junk = host.root() + "/junk.mvi";
	// 5000 bytes of 'x'. The tool exits with 1, and the still from before stays.
	std::ofstream(junk) << std::string(5000, 'x');
	r = runProcess({tool, junk}, 30);
	EXPECT_EQ(r.exitStatus, 1) << r.output;
	EXPECT_EQ(screen.videoPlane().source(), VideoPlane::Source::still);
}

TEST_F(Video, TheStillPictureToolSaysWhenNoBoxRuns)
{
	// Nobody listens on the socket here, so the tool exits with 2 and says so.
	ProcessResult r = runProcess({installTool(), stagedStill()}, 30);
	EXPECT_EQ(r.exitStatus, 2);
	EXPECT_NE(r.output.find("no box is running"), std::string::npos) << r.output;
}

TEST(StillPicture, DecodesTheStagedStillAndRefusesWhatIsNone)
{
	std::ifstream in(stagedStill(), std::ios::binary);
	std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_FALSE(bytes.empty()) << "no staged still picture";
	DecodedPicture p;
	std::string error;
	ASSERT_TRUE(StillPicture::decode(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), p, error)) << error;
	EXPECT_EQ(p.width, 720);
	EXPECT_EQ(p.height, 576);
	// Filling the whole 720x576 screen means the still's aspect matches the 4:3 screen that the
	// fit tests restore.
	EXPECT_EQ(VideoPlane::fit(p.width, p.height, p.aspectNum, p.aspectDen), eRect(0, 0, 720, 576));

	// Each must be refused: an empty input, 100 zero bytes, the first 40 bytes of the real file,
	// and four bytes alone.
	const std::string none[] = {std::string(), std::string(100, '\0'), bytes.substr(0, 40), std::string("\x00\x00\x01\xb3", 4)};
	for (const std::string &b : none)
		EXPECT_FALSE(StillPicture::decode(reinterpret_cast<const uint8_t *>(b.data()), b.size(), p, error)) << b.size();
}

TEST_F(Video, DecodedStreamPicturesReachTheScreen)
{
	fs::create_directories(host.root() + "/dev");
	std::string stream = recordedStream();
	ASSERT_FALSE(stream.empty());

	BoxDecoder decoder(BoxDecoder::Pacing::fast);
	// The decoder has to be started before the feeder opens the FIFO for writing. An O_WRONLY open
	// of a FIFO blocks until a reader has it open.
	ASSERT_TRUE(decoder.start()) << decoder.error();
	screen.attachDecoder(&decoder);
	decoderParameters parms;
	parms.vpid = 0x64;
	parms.apid = 0xc8;
	decoder.set(parms);
	std::thread feeder([&] {
		int fd = open(decoder.fifoPath().c_str(), O_WRONLY | O_CLOEXEC);
		// Loops over short writes and stops on an error or a zero-byte write.
		for (size_t done = 0; fd >= 0 && done < stream.size();)
		{
			ssize_t n = write(fd, stream.data() + done, stream.size() - done);
			if (n <= 0)
				break;
			done += size_t(n);
		}
		if (fd >= 0)
			close(fd);
	});
	// The whole stream has been written before the wait for the decoder to go idle begins.
	feeder.join();
	ASSERT_TRUE(decoder.waitUntilIdle(std::chrono::seconds(60)));
	ASSERT_GT(decoder.videoFrames(), 0u);
	ASSERT_TRUE(turnUntil([&] { return screen.videoPlane().source() == VideoPlane::Source::decoded; }));
	EXPECT_TRUE(ScreenTest::inkIn(screen.composeNow(), eRect(200, 200, 320, 176), 0xff000000u));
	// Detached before the decoder stops.
	screen.detachDecoder();
	decoder.stop();
}

TEST_F(Video, TheLcdTextGoesToTheLog)
{
	eZapLCD *lcd = eZapLCD::getInstance();
	lcd->lcdMain->setServiceName("movie.avi");
	lcd->lcdMain->show();
	EXPECT_EQ(screen.lcd().text(), "movie.avi");
	EXPECT_TRUE(host.logContains("[box] LCD: movie.avi"));
	lcd->lcdMain->hide();
	// Hiding the LCD main screen clears the text.
	EXPECT_EQ(screen.lcd().text(), "");
}
