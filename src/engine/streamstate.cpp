#include "engine/engine.h"

#include "engine/streammachinery.h"

std::atomic<bool> isStream{true};
std::atomic<bool> audioOnly{false};
std::atomic<int> BLOCKSIZE{videoBlockSize};
std::atomic<int> INITIALBUFFER{15 * videoBlockSize};
// Chunks of one block: whole transport packets, and what the feeder takes
// and writes at a time.
eIOBuffer tsBuffer_Stream(videoBlockSize);
std::mutex bufferMutex;
StreamIntake streamIntake;
std::atomic<int> streamFd{-1};
std::atomic<int> pvrFd{-1};
std::thread receiver;
std::thread pvr;
std::atomic<int> retryC{0};
std::atomic<bool> paused1{false};
gPixmap *s_statp = nullptr;
eLabel *v_progress = nullptr;
eProgress *s_stat = nullptr;
eLabel *epT = nullptr;

StreamMachinery streamMachinery;

void wakeStreamThreads()
{
	{
		// Taken and released so that a thread between the check of its wait
		// condition and its wait cannot miss the notification.
		std::lock_guard<std::mutex> lock(bufferMutex);
	}
	streamMachinery.bufferChanged.notify_all();
	streamMachinery.receiverStop.wake();
}
