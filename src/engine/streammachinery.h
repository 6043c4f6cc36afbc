#ifndef ENGINE_STREAMMACHINERY_H
#define ENGINE_STREAMMACHINERY_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/stoptoken.h"

// How the engine runs its stream: how the two worker threads wait and are
// stopped, how the stream connection passes between them and the GUI thread,
// and the counters that show a test that no thread spins. The stream state that
// the rest of the plug-in knows by name (tsBuffer_Stream, bufferMutex, streamFd,
// pvrFd, the thread handles receiver and pvr, ...) is in engine/engine.h; this
// is what only the engine's own files use. Beside each field: the lock or the
// thread that owns it.
class StreamMachinery
{
public:
	// -- Waiting, always with bufferMutex. The feeder waits while the buffer is
	// empty or the status is STATUS_PAUSED, the receiver while the buffer is full,
	// paused or its connection has ended; every change they wait for is announced
	// here (wakeStreamThreads).
	std::condition_variable bufferChanged;

	// -- Stopping. Each token is reset by the GUI thread right before it starts
	// the thread (createThreads_stream), requested by whoever ends the thread
	// (killPVRThread_stream, killReceiverThread_stream; the feeder's clean-up for
	// the receiver) and read by the thread it stops. The receiver's descriptor
	// doubles as the wake-up of its poll on the socket.
	StopToken receiverStop;
	StopToken pvrStop;

	// -- Passes through the worker loops; each written by its own thread only.
	std::atomic<unsigned long> receiverPasses{0};
	std::atomic<unsigned long> feederPasses{0};

	// -- Counted up on the GUI thread for every progress display made, so that a
	// removal posted from a worker thread can tell whether the display it meant
	// is still the current one.
	std::atomic<unsigned> progressDisplaySerial{0};

	// -- The stream connections the receiver may still be polling. While it holds
	// them, a connection that is no longer wanted goes onto the retired list and
	// the receiver closes it itself; its clean-up hands them back.
	std::mutex connectionMutex;
	bool receiverHoldsConnections = false; // -- connectionMutex
	std::vector<int> retiredConnections;   // -- connectionMutex

	// -- The generation of the connection in streamFd, counted up by the GUI
	// thread with every new connection, and the generation whose connection has
	// ended, written by the receiver (and put back by the GUI thread before a
	// receiver starts). The feeder compares the two to tell the end of the stream.
	std::atomic<unsigned> streamGeneration{0};
	std::atomic<unsigned> endedGeneration{~0u};
};

// The one set, for the one engine.
extern StreamMachinery streamMachinery;

#endif
