// Sends a transport stream from a loopback sender through the engine's stream
// path (stream request, pre-buffering, receiver, buffer, feeder) into a FIFO at
// /dev/pvr that a sink drains, once as fast as possible and once paced at
// 10 Mbit/s. Beside each run the same bytes go through a plain read/write copy
// loop, the yardstick. Asserts nothing.
//
// Each run is printed in two parts:
//   start         from the request to the first byte the sink reads (the
//                 engine's whole start sequence with its fixed waits and the
//                 pre-buffering); its bytes are those the sender had handed over
//                 by then
//   steady state  from the moment the sink has read the pre-buffer target's
//                 worth of bytes to the end of the stream, so that the burst of
//                 the pre-buffer is left out
// each as MB/s and the CPU seconds of the whole process (sender and sink
// included, for both paths alike) per 100 MB.
//
//   pipeline [--megabytes N] [--paced-seconds S] [--repeat R] [--only fast|paced]
//
// N is 1024 unless told.
//
// Each measurement runs R times (3 unless told), the engine and the copy loop
// taking turns; the figures printed are the medians.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "config/configkeys.h"
#include "engine/engine.h"
#include "engine/enginetimings.h"
#include "engine/streamplayback.h"
#include "host/mainloop.h"
#include "host/econfig.h"
#include "host/log.h"
#include "host/paths.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double megabyte = 1000.0 * 1000.0;
constexpr long pacedBitsPerSecond = 10 * 1000 * 1000;

// A megabyte or so of transport stream with video and audio PES starts, sent
// over and over.
std::string patternBlock()
{
	std::string out;
	for (int i = 0; i < 5577; ++i)
	{
		std::string p(188, char(i * 7 + 1));
		bool audio = i % 10 == 3;
		int pid = audio ? 0xC8 : 0x64;
		bool start = audio || i % 25 == 0;
		p[0] = 0x47;
		p[1] = char((start ? 0x40 : 0) | (pid >> 8));
		p[2] = char(pid & 0xFF);
		p[3] = 0x10;
		if (start)
		{
			const char pes[] = {0, 0, 1, char(audio ? 0xC0 : 0xE0)};
			p.replace(4, 4, pes, 4);
		}
		out += p;
	}
	return out;
}

double cpuSeconds()
{
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
		   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Context switches of the whole process so far, voluntary or not: how often its
// threads went to sleep or were put aside.
long contextSwitches()
{
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_nvcsw + usage.ru_nivcsw;
}

long pageFaults()
{
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_minflt + usage.ru_majflt;
}

bool sendAll(int fd, const char *data, size_t size)
{
	while (size > 0)
	{
		ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		data += n;
		size -= size_t(n);
	}
	return true;
}

// VLC on loopback, both ports in one: "GET /dboxstream" gets the stream, paced
// or not, and then the end of the connection; any other request a bare
// "HTTP/1.0 200 OK".
class LoopbackSender
{
public:
	LoopbackSender(size_t streamBytes, long bytesPerSecond)
		: m_bytes(streamBytes), m_rate(bytesPerSecond), m_pattern(patternBlock())
	{
		m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in addr{};
		addr.sin_family = AF_INET;
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t len = sizeof(addr);
		if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 ||
			listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0 ||
			pipe2(m_stop, O_CLOEXEC) != 0)
		{
			perror("pipeline: loopback sender");
			exit(1);
		}
		m_port = ntohs(addr.sin_port);
		m_thread = std::thread([this] { run(); });
	}

	~LoopbackSender()
	{
		char stop = 'x';
		if (write(m_stop[1], &stop, 1) < 0)
			perror("pipeline: stopping the sender");
		m_thread.join();
		close(m_listener);
		close(m_stop[0]);
		close(m_stop[1]);
	}

	int port() const { return m_port; }
	// Stream bytes handed to the socket so far.
	size_t sent() const { return m_sent; }

private:
	void run()
	{
		for (;;)
		{
			pollfd p[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
			if (poll(p, 2, -1) < 0 && errno != EINTR)
				return;
			if (p[1].revents)
				return;
			if (!p[0].revents)
				continue;
			int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
			if (fd >= 0)
			{
				serve(fd);
				close(fd);
			}
		}
	}

	void serve(int fd)
	{
		std::string head;
		char buffer[1024];
		while (head.find("\r\n\r\n") == std::string::npos)
		{
			ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
			if (n <= 0)
				return;
			head.append(buffer, size_t(n));
		}
		const char answer[] = "HTTP/1.0 200 OK\r\n\r\n";
		if (!sendAll(fd, answer, sizeof(answer) - 1) || head.compare(0, 16, "GET /dboxstream ") != 0)
			return;

		// Paced in pieces of a twentieth of a second.
		size_t piece = m_rate > 0 ? size_t(m_rate / 20) : m_pattern.size();
		auto start = Clock::now();
		size_t sent = 0;
		while (sent < m_bytes)
		{
			if (m_rate > 0)
				std::this_thread::sleep_until(start + std::chrono::microseconds(long(double(sent) * 1e6 / double(m_rate))));
			size_t offset = sent % m_pattern.size();
			size_t n = std::min({piece, m_bytes - sent, m_pattern.size() - offset});
			if (!sendAll(fd, m_pattern.data() + offset, n))
				return;
			sent += n;
			m_sent += n;
		}
		shutdown(fd, SHUT_WR);
	}

	size_t m_bytes;
	long m_rate;
	std::string m_pattern;
	std::atomic<size_t> m_sent{0};
	int m_listener = -1;
	int m_stop[2] = {-1, -1};
	int m_port = 0;
	std::thread m_thread;
};

// A moment of a run: the time since its start and the CPU seconds of the process.
struct Mark
{
	double seconds = -1;
	double cpu = 0;
	long switches = 0;
	long faults = 0;
	unsigned long passes = 0; // through the engine's two worker loops
	size_t bytes = 0; // read by the sink by then
	size_t sent = 0;  // handed over by the sender by then
};

// Drains the FIFO until its writer closes it, counting the bytes and marking
// the first byte, the moment the steady state begins (steadyFrom bytes read)
// and the end.
class FifoSink
{
public:
	FifoSink(const std::string &path, Clock::time_point start, size_t steadyFrom, const LoopbackSender &sender)
	{
		m_thread = std::thread([this, path, start, steadyFrom, &sender] {
			int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
			if (fd < 0)
				return;
			auto mark = [&](Mark &m) {
				m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
				m.cpu = cpuSeconds();
				m.switches = contextSwitches();
				m.faults = pageFaults();
				m.passes = workerPassesInAll();
				m.bytes = m_bytes;
				m.sent = sender.sent();
			};
			std::vector<char> buffer(1 << 20);
			for (;;)
			{
				ssize_t n = read(fd, buffer.data(), buffer.size());
				if (n < 0 && errno == EINTR)
					continue;
				if (n <= 0)
					break;
				if (m_bytes == 0)
					mark(m_first);
				m_bytes += size_t(n);
				if (m_steady.seconds < 0 && m_bytes >= steadyFrom)
					mark(m_steady);
			}
			mark(m_end);
			close(fd);
		});
	}
	// Waits for the writer's end.
	void finish() { m_thread.join(); }

	// After finish.
	const Mark &first() const { return m_first; }
	const Mark &steady() const { return m_steady; }
	const Mark &end() const { return m_end; }

private:
	size_t m_bytes = 0; // -- the sink's thread until finish
	Mark m_first, m_steady, m_end;
	std::thread m_thread;
};

// One part of a run.
struct Part
{
	double bytes = 0;
	double seconds = 0;
	double cpu = 0;
	double switches = 0;
	double passes = 0;
	double faults = 0;

	double megabytesPerSecond() const { return seconds > 0 ? bytes / megabyte / seconds : 0.0; }
	double cpuPer100MB() const { return bytes > 0 ? cpu * 100.0 * megabyte / bytes : 0.0; }
	double perMB(double count) const { return bytes > 0 ? count * megabyte / bytes : 0.0; }
};

struct Result
{
	Part start;
	Part steady;
	double bytes = 0; // all the sink read
};

Result measure(size_t streamBytes, long rate, size_t steadyFrom, const std::string &fifo,
	const std::function<void(const LoopbackSender &)> &run)
{
	LoopbackSender sender(streamBytes, rate);
	double cpu0 = cpuSeconds();
	auto start = Clock::now();
	FifoSink sink(fifo, start, steadyFrom, sender);
	run(sender);
	sink.finish();
	Result r;
	r.bytes = double(sink.end().bytes);
	const Mark &first = sink.first(), &steady = sink.steady(), &end = sink.end();
	if (first.seconds >= 0)
		r.start = {double(first.sent), first.seconds, first.cpu - cpu0};
	if (steady.seconds >= 0)
		r.steady = {double(end.bytes - steady.bytes), end.seconds - steady.seconds, end.cpu - steady.cpu,
			double(end.switches - steady.switches), double(end.passes - steady.passes), double(end.faults - steady.faults)};
	return r;
}

// The engine's path: a whole start, then the threads until the end of the stream.
Result throughEngine(size_t bytes, long rate, size_t steadyFrom, const std::string &fifo)
{
	eQUELTEngine *engine = eQUELTEngine::getInstance();
	return measure(bytes, rate, steadyFrom, fifo, [&](const LoopbackSender &sender) {
		eString settings = eString::format("<vlc><server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"%d\" "
										   "stream-port=\"%d\"/></vlc>",
			sender.port(), sender.port());
		std::ofstream(hostPath("/var/tuxbox/config/quelt.xml").c_str()) << settings;
		engine->control("start2", "bench%2ets", 0);
		if (engine->status != STATUS_STARTED)
		{
			fprintf(stderr, "pipeline: the engine did not start\n");
			exit(1);
		}
		// The end of the stream comes as the feeder's report to the GUI loop.
		while (engine->status != STATUS_IDLE)
			eApp->processOneEvent(true);
	});
}

// Reads the sender's stream and writes it into the FIFO until the sender ends it.
void copyLoop(const LoopbackSender &sender, const std::string &fifo)
{
	raisePriority_stream();
	int in = tcpOpen_stream("127.0.0.1", sender.port(), 2);
	int out = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
	const char request[] = "GET /dboxstream HTTP/1.0\r\n\r\n";
	if (in < 0 || out < 0 || !sendAll(in, request, sizeof(request) - 1))
	{
		fprintf(stderr, "pipeline: the copy loop cannot start\n");
		exit(1);
	}
	int flags = fcntl(in, F_GETFL);
	fcntl(in, F_SETFL, flags & ~O_NONBLOCK);
	std::vector<char> block(videoBlockSize);
	bool head = true;
	for (;;)
	{
		ssize_t n = recv(in, block.data(), block.size(), 0);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		size_t skip = 0;
		if (head)
		{
			// The answer's head is no stream.
			head = false;
			const char *end = static_cast<const char *>(memmem(block.data(), size_t(n), "\r\n\r\n", 4));
			skip = end ? size_t(end - block.data()) + 4 : 0;
		}
		for (size_t done = skip; done < size_t(n);)
		{
			ssize_t w = write(out, block.data() + done, size_t(n) - done);
			if (w < 0 && errno == EINTR)
				continue;
			if (w <= 0)
				break;
			done += size_t(w);
		}
	}
	close(in);
	close(out);
}

// The yardstick: one thread reads the socket and writes the FIFO. It runs at the
// priority the engine's worker threads give themselves (one step up, where the
// process may raise it), beside the same sender and sink at the normal one:
// measured at a lower priority than the engine's threads, it would be the
// yardstick, not the path, that the sender and the sink crowd out.
Result throughCopyLoop(size_t bytes, long rate, size_t steadyFrom, const std::string &fifo)
{
	return measure(bytes, rate, steadyFrom, fifo, [&](const LoopbackSender &sender) {
		std::thread([&] { copyLoop(sender, fifo); }).join();
	});
}

double median(std::vector<double> values)
{
	if (values.empty())
		return 0.0;
	std::sort(values.begin(), values.end());
	size_t mid = values.size() / 2;
	return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One figure of a part over the runs.
template <typename F>
double medianOf(const std::vector<Result> &runs, F figure)
{
	std::vector<double> values;
	for (const Result &r : runs)
		values.push_back(figure(r));
	return median(values);
}

void printPart(const char *what, const std::vector<Result> &engine, const std::vector<Result> &copy, Part Result::*part)
{
	auto seconds = [part](const Result &r) { return (r.*part).seconds; };
	auto rate = [part](const Result &r) { return (r.*part).megabytesPerSecond(); };
	auto cpu = [part](const Result &r) { return (r.*part).cpuPer100MB(); };
	printf("  %-12s engine %6.2f s %8.1f MB/s %6.3f CPU s/100 MB | copy loop %6.2f s %8.1f MB/s %6.3f CPU s/100 MB\n",
		what, medianOf(engine, seconds), medianOf(engine, rate), medianOf(engine, cpu), medianOf(copy, seconds),
		medianOf(copy, rate), medianOf(copy, cpu));
}

// Medians over the runs; the steady state's ratios also run by run.
void printPair(const char *title, const std::vector<Result> &engine, const std::vector<Result> &copy)
{
	printf("%s, %.1f MB, median of %zu runs:\n", title, engine.front().bytes / megabyte, engine.size());
	printPart("start", engine, copy, &Result::start);
	printPart("steady state", engine, copy, &Result::steady);
	auto perMB = [](double Part::*count) {
		return [count](const Result &r) { return r.steady.perMB(r.steady.*count); };
	};
	printf("  %-12s per MB: engine %.0f context switches, %.0f page faults, %.0f passes of its worker loops | "
		   "copy loop %.0f context switches, %.0f page faults\n",
		"", medianOf(engine, perMB(&Part::switches)), medianOf(engine, perMB(&Part::faults)),
		medianOf(engine, perMB(&Part::passes)), medianOf(copy, perMB(&Part::switches)),
		medianOf(copy, perMB(&Part::faults)));
	printf("  steady state against the copy loop, run by run: MB/s");
	for (size_t i = 0; i < engine.size(); ++i)
		printf(" %.2fx", engine[i].steady.megabytesPerSecond() / std::max(1e-9, copy[i].steady.megabytesPerSecond()));
	printf(", CPU per 100 MB");
	for (size_t i = 0; i < engine.size(); ++i)
		printf(" %.2fx", engine[i].steady.cpuPer100MB() / std::max(1e-9, copy[i].steady.cpuPer100MB()));
	printf("\n");
	fflush(stdout);
}

long argument(int argc, char **argv, const char *name, long fallback)
{
	for (int i = 1; i + 1 < argc; ++i)
		if (strcmp(argv[i], name) == 0)
			return atol(argv[i + 1]);
	return fallback;
}
} // namespace

int main(int argc, char **argv)
{
	// A gigabyte: at about 1 GB/s a steady state of a quarter of that lasts a
	// quarter second, in which one time slice given to another process on a
	// shared two-core machine moves the figure by tens of percent.
	long megabytes = std::max(8L, argument(argc, argv, "--megabytes", 1024));
	long pacedSeconds = std::max(6L, argument(argc, argv, "--paced-seconds", 12));
	long repeat = std::max(1L, argument(argc, argv, "--repeat", 3));
	std::string only;
	for (int i = 1; i + 1 < argc; ++i)
		if (strcmp(argv[i], "--only") == 0)
			only = argv[i + 1];

	char pattern[] = "/tmp/quelt-pipeline-XXXXXX";
	if (!mkdtemp(pattern))
	{
		perror("pipeline: mkdtemp");
		return 1;
	}
	std::string root = pattern;
	std::filesystem::create_directories(root + "/var/tuxbox/config/enigma");
	std::filesystem::create_directories(root + "/dev");
	hostpaths::setRoot(root);
	hostlog::setLogFile((root + "/log").c_str());
	eConfig::getInstance()->open(hostPath("/var/tuxbox/config/enigma/config"));
	std::string fifo = hostPath("/dev/pvr").c_str();
	if (mkfifo(fifo.c_str(), 0600) != 0)
	{
		perror("pipeline: mkfifo");
		return 1;
	}
	// The GUI loop, which takes the worker threads' reports.
	eMainloop loop;
	eApp = &loop;
	// No play-out wait: the sink has everything once the feeder is done.
	EngineTimings timings;
	timings.playOutMs = 0;
	setEngineTimings(timings);

	size_t fastBytes = size_t(megabytes) * 1000 * 1000;
	long pacedRate = pacedBitsPerSecond / 8;
	size_t pacedBytes = size_t(pacedRate) * size_t(pacedSeconds);
	// The pre-buffer target of a video stream at the default buffer setting.
	size_t steadyFrom = size_t(configdefault::buffersize) * videoBlockSize;

	printf("Transport stream over loopback into a FIFO; CPU time of the whole process (sender and sink\n"
		   "included). Start: request to the first byte read from the FIFO. Steady state: from the\n"
		   "moment %.1f MB (the pre-buffer) have been read to the end of the stream.\n",
		double(steadyFrom) / megabyte);
	// The engine and the copy loop take turns, so that a change in the load of
	// the machine falls on both.
	auto runPair = [&](const char *title, size_t bytes, long rate) {
		std::vector<Result> engine, copy;
		for (long i = 0; i < repeat; ++i)
		{
			engine.push_back(throughEngine(bytes, rate, steadyFrom, fifo));
			copy.push_back(throughCopyLoop(bytes, rate, steadyFrom, fifo));
		}
		printPair(title, engine, copy);
	};
	if (only != "paced")
		runPair("As fast as possible", fastBytes, 0);
	if (only != "fast")
		runPair("Paced at 10 Mbit/s", pacedBytes, pacedRate);

	hostlog::setLogFile(nullptr);
	eConfig::getInstance()->close();
	std::error_code ignored;
	std::filesystem::remove_all(root, ignored);
	return 0;
}
