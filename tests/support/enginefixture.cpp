/*
 * Drives the engine against the VLC double in a fresh box root, with short engine waits and a
 * watchdog per test. SetUp writes settings for the double's ports, starts the engine, then clears
 * the decoder history, request list and log, and counts open descriptors. Tests move the engine
 * along by running what worker threads post to the GUI loop and letting a play-out run on the
 * virtual clock. TearDown stops the engine and checks that no stream, worker thread or extra
 * descriptor is left.
 */
#include "support/enginefixture.h"

#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "config/configkeys.h"
#include "engine/enginetimings.h"
#include "host/decoder.h"
#include "host/econfig.h"
#include "host/ewidget.h"
#include "host/mainloop.h"
#include "host/paths.h"

EngineTimings EngineFixture::testTimings()
{
	EngineTimings t;
	t.videoStallMs = 3000;
	t.audioStallMs = 3000;
	t.playOutMs = 100;
	t.prebufferWaitMs = 2000;
	t.answerTimeoutMs = 2000;
	return t;
}

void EngineFixture::SetUp()
{
	// The watchdog comes first so that a hang anywhere in set-up, test or tear-down aborts the run
	// after 120 seconds.
	watchdog = std::make_unique<Watchdog>(120, ::testing::UnitTest::GetInstance()->current_test_info()->name());
	setEngineTimings(testTimings());
	host.loop();
	writeSettings();
	eConfig::getInstance()->setKey(configkey::buffersize, 4);
	// Settings and timings must be in place before start, which reads them.
	engine->control("start", "nofile", 1);
	ASSERT_EQ(engine->activeServerCopy().missingSet, 0);
	ASSERT_EQ(engine->status.load(), STATUS_IDLE);
	audioOnly = false;
	retryC = 0;
	Decoder::parms = decoderParameters();
	Decoder::clearHistory();
	vlc.clearRequests();
	host.clearLog();
	// Counted last, after the engine's start, so only descriptors opened by the test itself are
	// checked at tear-down.
	descriptorsBefore = openDescriptors();
}

void EngineFixture::TearDown()
{
	// A test that ended early must not leave its hook behind.
	eWidget::setRepaintHook(nullptr);
	// A pause must not keep the engine from stopping.
	engine->control("stop", "nofile", 1);
	EXPECT_EQ(engine->status.load(), STATUS_IDLE);
	expectCollected();
	runPosted();
	// The double closes its side of a connection once the engine has closed its own.
	EXPECT_TRUE(waitUntil([this] { return openDescriptors() <= descriptorsBefore; }, 10))
		<< openDescriptors() << " descriptors open, " << descriptorsBefore << " before";
	setEngineTimings(EngineTimings());
	watchdog.reset();
}

void EngineFixture::writeSettings(const eString &setups)
{
	host.writeFile("/var/tuxbox/config/quelt.xml",
		eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" stream-port=\"%d\"/>"
						"<config name=\"set1\" startdir=\"/films\" cddrive=\"D:\"/>%s</vlc>",
			vlc.webPort(), vlc.streamPort(), setups.c_str()));
}

size_t EngineFixture::droppedWithHead()
{
	// The padding fills out what the engine drops with the answer head: with a 111-byte head, 400
	// bytes are dropped.
	return 511 - VlcDouble::streamAnswerHead().size();
}

eString EngineFixture::served(const eString &payload)
{
	// The 'D' bytes are thrown away together with the head, so the pre-buffer's first byte is
	// payload's first.
	return eString(droppedWithHead(), 'D') + payload;
}

bool EngineFixture::waitForStatus(int status, int seconds)
{
	return waitUntil(
		[&] {
			pumpLoop();
			return engine->status == status;
		},
		seconds);
}

void EngineFixture::pumpLoop()
{
	runPosted();
	// A play-out runs on the virtual clock: let it run out.
	StreamPlayback *stream = engine->stream();
	if (stream && stream->playOut && stream->playOut->isActive())
		host.loop().processOneEvent(true);
}

bool EngineFixture::waitUntil(const std::function<bool()> &pred, int seconds)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
	while (!pred())
	{
		// The deadline is checked after pred, so pred always runs at least once, even with zero
		// seconds.
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}

void EngineFixture::runPosted()
{
	while (host.loop().processOneEvent(false))
	{
	}
}

size_t EngineFixture::openDescriptors()
{
	size_t count = 0;
	if (DIR *d = opendir("/proc/self/fd"))
	{
		while (dirent *e = readdir(d))
			if (e->d_name[0] != '.')
				++count;
		closedir(d);
	}
	return count;
}

void EngineFixture::expectCollected()
{
	EXPECT_EQ(eQUELTEngine::getInstance()->stream(), nullptr);
	EXPECT_EQ(runningWorkerThreads(), 0);
}

eString EngineFixture::readPvrFile(size_t offset) const
{
	std::ifstream f(hostPath("/dev/pvr").c_str(), std::ios::binary);
	f.seekg(0, std::ios::end);
	std::streamoff end = f.tellg();
	// Returns empty when the file cannot be read or offset is at or past its end.
	if (!f || end <= std::streamoff(offset))
		return eString();
	eString out(size_t(end) - offset, '\0');
	f.seekg(std::streamoff(offset));
	f.read(out.data(), std::streamsize(out.size()));
	// Shrinks to what was really read if the file got shorter between tellg and read.
	out.resize(size_t(f.gcount()));
	return out;
}

size_t EngineFixture::pvrFileSize() const
{
	struct stat st;
	return stat(hostPath("/dev/pvr").c_str(), &st) == 0 ? size_t(st.st_size) : 0;
}
