#ifndef SUPPORT_ENGINEFIXTURE_H
#define SUPPORT_ENGINEFIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine/enginetimings.h"
#include "host/estring.h"
#include "support/hostfixture.h"
#include "support/pngfile.h"
#include "support/tsstream.h"
#include "support/vlcdouble.h"

// The engine against the VLC double in a fresh box root, with the real-clock
// waits of the engine shortened. The tear-down stops the engine and checks that
// every thread and stream descriptor was collected.
class EngineFixture : public ::testing::Test
{
protected:
	// The waits the tests run with; generous against a slow machine, short
	// against the defaults.
	static EngineTimings testTimings();

	void SetUp() override;
	void TearDown() override;

	// What the double serves so that the engine's pre-buffer receives exactly
	// payload: the engine drops the stream bytes that come with the answer head.
	static eString served(const eString &payload);
	static size_t droppedWithHead();

	// Settings with the double's ports and setups; buffer size 4 blocks.
	void writeSettings(const eString &setups = eString());
	// Waits for a status the engine reaches by itself, running what the worker
	// threads post to the GUI loop and the play-out on the virtual clock.
	bool waitForStatus(int status, int seconds = 30);
	void pumpLoop();
	// Waits until pred holds, looking every few milliseconds; false after seconds.
	static bool waitUntil(const std::function<bool()> &pred, int seconds = 30);
	// Runs what worker threads posted to the GUI loop.
	void runPosted();
	// The open descriptors of this process.
	static size_t openDescriptors();
	// The progress display of the stream there is; null without one.
	ProgressDisplay *display() const
	{
		return engine->stream() ? engine->stream()->display.get() : nullptr;
	}
	// The engine has no stream and no worker thread left; its descriptors are
	// counted by the tear-down.
	static void expectCollected();
	// The contents of /dev/pvr as a plain file, from offset on, and its size.
	eString readPvrFile(size_t offset = 0) const;
	size_t pvrFileSize() const;

	HostFixture host;
	VlcDouble vlc;
	size_t descriptorsBefore = 0;
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	std::unique_ptr<Watchdog> watchdog;
};

#endif
