#ifndef ENGINE_STARTCANCEL_H
#define ENGINE_STARTCANCEL_H

// Exit during the start sequence. The start runs on the GUI thread and holds
// it until the stream plays or has failed; every wait of the start (between
// connection attempts, for an answer, while pre-buffering) asks here whether
// the viewer pressed Exit meanwhile, which the host's remote control tells
// (KeyRouter::exitPending). Only the thread that runs a start asks, and only
// while it runs: the same requests from the stream threads never stop early.
namespace startcancel
{
// Marks this thread as running a start for its life; starts may nest (a retry
// runs inside the first attempt), and an Exit seen stays seen until the
// outermost ends.
class Scope
{
public:
	Scope();
	~Scope();
	Scope(const Scope &) = delete;
	Scope &operator=(const Scope &) = delete;
};

// While the requests that end a cancelled start run: they are not cancelled
// themselves, and each gets short bounds (stopAttempts connection attempts,
// stopAnswerMs for the answer), so that the list is back within half a second
// of the key even when VLC has gone or stopped answering.
class Stopping
{
public:
	Stopping();
	~Stopping();
	Stopping(const Stopping &) = delete;
	Stopping &operator=(const Stopping &) = delete;
};
bool stopping();
constexpr int stopAttempts = 2;
constexpr int stopAnswerMs = 120;

// Whether Exit was pressed during the start under way on this thread. The
// remote control is asked at most every pollMs; cheap to call in any wait.
bool requested();
constexpr int pollMs = 50;
} // namespace startcancel

#endif
