// The box as a viewer runs it, headless, with a key script: how much of one
// core the box (with the plug-in and its decoder) takes while the list waits
// for a key, while a stream plays and while it is paused, and how long a start
// and a seek take to the first decoded picture, beside the time the pre-buffer
// needs at the stream's rate. Asserts nothing.
//
// First against VLC's double of the classic interface, which serves VLC 3's
// recorded MPEG-2 stream (704x576) over and over at its own rate, as VLC paces
// it. Then, when cvlc is installed, against Debian's VLC 3 (started as an
// unprivileged user) with the staged settings' "File" setup, playing a 720x576
// clip of scripts/sample-media with each buffer setting asked for: the time
// from OK to the first picture, beside the time VLC itself takes to send the
// pre-buffer (measured afterwards with the same play request); and, on a clip
// made the same way whose second minute is white, from the seek key (blue) to
// the first picture of the new position, beside the buffer's duration at
// VLC's pace.
//
// CPU shares come from the box's threads' run times (/proc/PID/task/*/schedstat)
// between two lines of its log; the key script marks a window's ends with
// awaits of texts that never come, whose time-outs are logged.
//
//   boxplay [--window SECONDS] [--buffers 4,16] [--only double|vlc3] [--show-log] [--keep]

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "benchoptions.h"
#include "boxlog.h"
#include "engine/engine.h"
#include "host/gpixmap.h"
#include "support/boxrun.h"
#include "support/process.h"
#include "support/realvlc.h"
#include "support/vlcdouble.h"

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// --show-log: every line of the box's log with its time and the box's run time.
bool showLog = false;
// --keep: the work folder (box roots, snapshots) stays for a look.
bool keepWork = false;

const char *const password = "quelt";
// The rate of the recorded stream, as VLC sends it: 1.28 Mbit/s.
constexpr long recordedRate = 160000;
// How often the screen is taken after the seek key.
constexpr int seekSnapshotMs = 250;

double secondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string readWholeFile(const fs::path &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

void writeWholeFile(const fs::path &path, const std::string &text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The time-out of a mark that the key script awaits.
const LogLine *mark(const std::vector<LogLine> &lines, const std::string &name)
{
	return findLine(lines, "no log line with '" + name + "'");
}

// The box's share of one core between two marks, in percent; negative when a
// mark is missing.
double share(const std::vector<LogLine> &lines, const std::string &from, const std::string &to)
{
	const LogLine *a = mark(lines, from), *b = mark(lines, to);
	if (!a || !b || b->at <= a->at)
		return -1;
	return 100.0 * (b->cpu - a->cpu) / (b->at - a->at);
}

// A start from a key to the first picture, in its parts as the log shows them.
struct StartTimes
{
	double toRequest = -1;     // the key to VLC's play request (the requests and waits before it)
	double prebuffering = -1;  // the play request to the PIDs found (pre-buffering, PID search)
	double toPicture = -1;     // the PIDs to the first picture (the hand-off, the box's decoder)
	double total = -1;
};

StartTimes startTimes(const std::vector<LogLine> &lines, const std::string &key, size_t from = 0,
	size_t *pictureIndex = nullptr)
{
	StartTimes t;
	size_t keyIndex = 0, soutIndex = 0, pidIndex = 0;
	const LogLine *pressed = findLine(lines, key, from, &keyIndex);
	const LogLine *request = pressed ? findLine(lines, "[quelt]: sout: ", keyIndex + 1, &soutIndex) : nullptr;
	const LogLine *pids = request ? findLine(lines, "[quelt]: audiopid", soutIndex + 1, &pidIndex) : nullptr;
	const LogLine *picture = pids ? findLine(lines, "[box] video: first picture", pidIndex + 1, pictureIndex) : nullptr;
	if (!picture)
		return t;
	t.toRequest = request->at - pressed->at;
	t.prebuffering = pids->at - request->at;
	t.toPicture = picture->at - pids->at;
	t.total = picture->at - pressed->at;
	return t;
}

// The plug-in's hand-off waits this long before it sets the decoder.
constexpr double handOffWait = 0.1;

// The parts of a start, and what of it is the plug-in's own: the requests and
// waits before the play request, the pre-buffering beyond the time the stream
// takes to bring the pre-buffer, and the hand-off's fixed wait.
void printStart(const char *what, const StartTimes &t, double streamTime)
{
	if (t.total < 0)
	{
		printf("    %s: no first picture\n", what);
		return;
	}
	printf("    %s %.2f s = to the play request %.2f s + pre-buffering %.2f s + hand-off and decoder to the "
		   "picture %.2f s\n",
		what, t.total, t.toRequest, t.prebuffering, t.toPicture);
	printf("      the plug-in's own share %.2f s (the stream brings the pre-buffer in %.2f s)\n",
		t.toRequest + (t.prebuffering - streamTime) + handOffWait, streamTime);
}

std::string percent(double value)
{
	char text[32];
	if (value < 0)
		return "(no figure)";
	snprintf(text, sizeof(text), "%.1f%%", value);
	return text;
}


// A fresh copy of the staged box root with the settings for a VLC on these
// ports and the buffer setting.
fs::path prepareRoot(const fs::path &build, const fs::path &work, int webPort, int streamPort,
	const std::string &startdir, int buffer)
{
	fs::path root = work / "root";
	std::error_code ignored;
	fs::remove_all(root, ignored);
	std::string error;
	if (!copyBoxRoot(build / "box-root", root, error))
	{
		fprintf(stderr, "boxplay: %s\n", error.c_str());
		exit(1);
	}
	fs::path settings = root / "var/tuxbox/config/quelt.xml";
	std::istringstream staged(readWholeFile(settings));
	std::string line, text;
	while (std::getline(staged, line))
	{
		if (line.find("<server ") != std::string::npos)
			line = "\t<server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"" + std::to_string(webPort) +
				   "\" stream-port=\"" + std::to_string(streamPort) + "\" user=\"\" pass=\"" + password + "\"/>";
		else if (line.find("<config ") != std::string::npos)
			line = "\t<config name=\"set1\" startdir=\"" + startdir + "\" cddrive=\"D:\"/>";
		text += line + "\n";
	}
	writeWholeFile(settings, text);
	writeWholeFile(root / "var/tuxbox/config/enigma/config",
		"i /enigma/plugins/quelt/buffersize " + std::to_string(buffer) + "\n");
	return root;
}

// Serves the recorded clip over and over until VLC would stop it.
class Looped : public VlcDouble::ByteSource
{
public:
	Looped(const VlcDouble &vlc, const std::string &clip) : m_vlc(vlc), m_clip(clip), m_known(vlc.targets().size()) {}

	size_t read(char *buffer, size_t max) override
	{
		std::vector<eString> targets = m_vlc.targets();
		for (size_t i = m_known; i < targets.size(); ++i)
			if (targets[i].find("command=pl_stop") != eString::npos ||
				targets[i].find("command=in_play") != eString::npos)
				return 0;
		size_t n = std::min(max, m_clip.size() - m_pos);
		memcpy(buffer, m_clip.data() + m_pos, n);
		m_pos = (m_pos + n) % m_clip.size();
		return n;
	}

private:
	const VlcDouble &m_vlc;
	std::string m_clip;
	size_t m_known;
	size_t m_pos = 0;
};

double prebufferSeconds(int buffer, double bytesPerSecond)
{
	return double(buffer) * videoBlockSize / bytesPerSecond;
}

void onTheDouble(const fs::path &source, const fs::path &build, const fs::path &work, int window)
{
	const int buffer = 16;
	std::string clip = readWholeFile(source / "tests/fixtures/stream-mpeg2-mpga.ts");
	VlcDouble vlc;
	vlc.setBrowse("/bench", VlcDouble::browseXml({{"directory", "..", "/bench/..", 4096},
								{"file", "clip.mpg", "/bench/clip.mpg", 40000000}}));
	vlc.setStreamSource([&vlc, &clip] { return std::make_unique<Looped>(vlc, clip); });
	vlc.setStreamRate(recordedRate);
	vlc.setStatusXml("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>\n"
					 "<volume>256</volume>\n<length>3600</length>\n<time>20</time>\n"
					 "<state>playing</state>\n<position>1</position>\n<information>\n"
					 "<category name=\"Stream 0\">\n<info name=\"Type\">Video</info>\n"
					 "<info name=\"Codec\">mpgv</info>\n<info name=\"Aufl\xc3\xb6sung\">704x576</info>\n"
					 "</category>\n</information>\n</root>\n");
	fs::path root = prepareRoot(build, work, vlc.webPort(), vlc.streamPort(), "/bench", buffer);

	std::string w = std::to_string(window * 1000);
	std::string script = "await 60000 server response is valid\n"
						 "await 2000 mark-list-from\n"
						 "await " + w + " mark-list-to\n"
						 "down\n"
						 "ok\n"
						 "await 120000 video: first picture\n"
						 "await 3000 mark-play-from\n"
						 "await " + w + " mark-play-to\n"
						 "yellow\n"
						 "await 3000 mark-pause-from\n"
						 "await " + w + " mark-pause-to\n"
						 "yellow\n"
						 "await 3000 mark-resumed\n"
						 "exit\n"
						 "await 5000 mark-stopped\n"
						 "exit\n"
						 "wait 2000\n"
						 "quit\n";
	std::vector<LogLine> lines = runBox(build / "src/box/quelt-box", root, script, 300, fs::path(), showLog);

	StartTimes ok = startTimes(lines, "[box] key ok");
	double prebuffer = prebufferSeconds(buffer, recordedRate);
	printf("The box on the classic double: VLC 3's recorded MPEG-2 stream (704x576) at %.2f Mbit/s, buffer "
		   "setting %d:\n",
		recordedRate * 8 / 1e6, buffer);
	printf("  CPU share of one core (%d s each): idle in the list %s, playing %s, paused %s\n", window,
		percent(share(lines, "mark-list-from", "mark-list-to")).c_str(),
		percent(share(lines, "mark-play-from", "mark-play-to")).c_str(),
		percent(share(lines, "mark-pause-from", "mark-pause-to")).c_str());
	printf("  the pre-buffer (%.2f MB) at the stream's rate: %.2f s\n", double(buffer) * videoBlockSize / 1e6, prebuffer);
	printStart("OK to the first picture", ok, prebuffer);
	fflush(stdout);
}

// The request the plug-in sent to have VLC play, from the box's log.
std::string playRequest(const std::vector<LogLine> &lines)
{
	const LogLine *sout = findLine(lines, "[quelt]: sout: ");
	if (!sout)
		return "";
	return sout->text.substr(sout->text.find("[quelt]: sout: ") + 15);
}

struct StreamProbe
{
	double firstByte = -1;            // from the play request to the stream's first byte
	double bytesPerSecond = 0;        // once the first burst is over: from 3 s after the first byte
	std::vector<double> toThresholds; // from the play request to each threshold of bytes; -1 when not reached
};

// Has VLC play as the plug-in asked it to and reads its stream as the plug-in's
// pre-buffering would: how long VLC takes to send its first byte and each
// threshold of bytes, and at which rate it sends.
StreamProbe probeStream(const RealVlc &vlc, const std::string &request, const std::vector<size_t> &thresholds)
{
	StreamProbe probe;
	probe.toThresholds.assign(thresholds.size(), -1);
	size_t most = *std::max_element(thresholds.begin(), thresholds.end());
	vlc.get("/requests/status.xml?command=pl_stop");
	vlc.get("/requests/status.xml?command=pl_empty");
	auto start = Clock::now();
	vlc.get("/" + request);
	// VLC opens its stream output a moment after the request.
	int fd = -1;
	std::string head;
	while (fd < 0 && secondsSince(start) < 20)
	{
		fd = tcpOpen_stream("127.0.0.1", vlc.streamPort(), 1);
		const char get[] = "GET /dboxstream HTTP/1.0\r\n\r\n";
		if (fd >= 0 && send(fd, get, sizeof(get) - 1, MSG_NOSIGNAL) < 0)
		{
			close(fd);
			fd = -1;
		}
	}
	size_t bytes = 0;
	char buffer[65536];
	bool inHead = true;
	// VLC sends the first seconds faster than real time; its pace shows after.
	const double burst = 3, paced = 12;
	double pacedFrom = -1;
	size_t pacedBytes = 0;
	while (fd >= 0 && (bytes < most || probe.firstByte < 0 || secondsSince(start) < probe.firstByte + burst + paced) &&
		   secondsSince(start) < 120)
	{
		pollfd p{fd, POLLIN, 0};
		if (poll(&p, 1, 200) <= 0)
			continue;
		ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
		if (n <= 0)
			break;
		size_t stream = size_t(n);
		if (inHead)
		{
			head.append(buffer, size_t(n));
			size_t end = head.find("\r\n\r\n");
			if (end == std::string::npos)
				continue;
			inHead = false;
			stream = head.size() - end - 4;
		}
		if (stream == 0)
			continue;
		double at = secondsSince(start);
		if (bytes == 0)
			probe.firstByte = at;
		bytes += stream;
		if (pacedFrom < 0 && at >= probe.firstByte + burst)
		{
			pacedFrom = at;
			pacedBytes = bytes;
		}
		for (size_t i = 0; i < thresholds.size(); ++i)
			if (probe.toThresholds[i] < 0 && bytes >= thresholds[i])
				probe.toThresholds[i] = at;
	}
	if (pacedFrom >= 0 && secondsSince(start) > pacedFrom + 1)
		probe.bytesPerSecond = double(bytes - pacedBytes) / (secondsSince(start) - pacedFrom);
	if (fd >= 0)
		close(fd);
	vlc.get("/requests/status.xml?command=pl_stop");
	vlc.get("/requests/status.xml?command=pl_empty");
	return probe;
}

// Whether a snapshot shows the marked clip's second minute, which is white:
// nearly every pixel of the lower part of the picture, below any message box.
bool showsSecondMinute(const fs::path &png)
{
	std::unique_ptr<gPixmap> picture(loadPNG(png.c_str()));
	if (!picture || picture->width() < 720 || picture->height() < 576)
		return false;
	long white = 0, all = 0;
	for (int y = 420; y < 560; y += 2)
		for (int x = 60; x < 660; x += 2)
		{
			uint32_t argb = picture->at(x, y);
			++all;
			if (((argb >> 16) & 0xff) > 200 && ((argb >> 8) & 0xff) > 200 && (argb & 0xff) > 200)
				++white;
		}
	return white * 10 > all * 9;
}

// The time from the seek key to the first snapshot that shows the new
// position; -1 when none does (or the picture was white before the key).
double seekToNewPicture(const std::vector<LogLine> &lines, const fs::path &shots, int count)
{
	const LogLine *pressed = findLine(lines, "[box] key blue");
	if (!pressed || showsSecondMinute(shots / "before-seek.png"))
		return -1;
	for (int i = 0; i < count; ++i)
	{
		char name[32];
		snprintf(name, sizeof(name), "seek-%03d", i);
		const LogLine *taken = findLine(lines, std::string("[box] snapshot ") + (shots / name).string());
		if (taken && showsSecondMinute(shots / (std::string(name) + ".png")))
			return taken->at - pressed->at;
	}
	return -1;
}

// A clip made as scripts/sample-media makes its videos, two minutes of
// testsrc2 whose second minute is white, so that a snapshot tells the two
// apart however coarsely VLC transcodes it.
bool makeMarkedClip(const fs::path &file)
{
	ProcessResult made = runProcess(
		{"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
			"testsrc2=size=720x576:rate=25:duration=120,drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:"
			"enable=gte(t\\,60)",
			"-f", "lavfi", "-i", "sine=frequency=550:sample_rate=44100:duration=120", "-c:v", "mpeg4", "-q:v", "8",
			"-c:a", "libmp3lame", "-b:a", "64k", "-f", "avi", file.string()},
		600);
	return made.exitStatus == 0 && fs::exists(file);
}

void onVlc3(const fs::path &source, const fs::path &build, const fs::path &work, const std::vector<int> &buffers)
{
	if (!RealVlc::installed())
	{
		printf("\nDebian's VLC 3 (cvlc) is not installed: no figures against it.\n");
		return;
	}
	fs::path media = build / "sample-media";
	if (runProcess({(source / "scripts/sample-media").string(), media.string()}, 600).exitStatus != 0)
	{
		fprintf(stderr, "boxplay: scripts/sample-media failed\n");
		return;
	}
	RealVlc::allowAccess(media.string());
	RealVlc vlc(password);
	std::string error;
	if (!vlc.start(error))
	{
		fprintf(stderr, "boxplay: VLC 3 did not start: %s\n", error.c_str());
		return;
	}
	// lecture1.avi of the sample media for the start, the marked clip for the
	// seek, each in a folder of its own, which VLC's user may read.
	fs::path lectureFolder = media / "Long";
	fs::path markedFolder = work / "marked";
	fs::create_directories(markedFolder);
	if (!makeMarkedClip(markedFolder / "marked.avi"))
	{
		fprintf(stderr, "boxplay: ffmpeg could not make the marked clip\n");
		return;
	}
	RealVlc::allowAccess(markedFolder.string());
	printf("\nThe box on Debian's VLC 3 with the staged \"File\" setup for AVI:\n"
		   "  OK on %s/lecture1.avi (720x576), then, in a second run, OK on a clip made the same way whose\n"
		   "  second minute is white and the seek key (blue) a minute on: the new position shows in the first\n"
		   "  of the snapshots, taken every %d ms, that is white.\n",
		lectureFolder.c_str(), seekSnapshotMs);
	fflush(stdout);

	std::vector<size_t> targets;
	for (int buffer : buffers)
		targets.push_back(size_t(buffer) * videoBlockSize);
	std::optional<StreamProbe> probe;
	for (size_t b = 0; b < buffers.size(); ++b)
	{
		int buffer = buffers[b];
		const std::string listed = "await 60000 server response is valid\n"
								   "await 1000 mark-listed\n"
								   "down\n"
								   "ok\n"
								   "await 180000 video: first picture\n";
		const std::string end = "exit\n"
								"await 5000 mark-stopped\n"
								"exit\n"
								"wait 2000\n"
								"quit\n";
		fs::path root = prepareRoot(build, work, vlc.webPort(), vlc.streamPort(), lectureFolder.string(), buffer);
		std::vector<LogLine> lines = runBox(build / "src/box/quelt-box", root, listed + "await 2000 mark-played\n" + end, 600, fs::path(), showLog);
		StartTimes lecture = startTimes(lines, "[box] key ok");
		if (!probe)
		{
			std::string request = playRequest(lines);
			if (!request.empty())
				probe = probeStream(vlc, request, targets);
			if (probe && probe->bytesPerSecond > 0)
				printf("  VLC's stream of lecture1.avi: %.2f Mbit/s once paced; its first byte %.2f s after the play "
					   "request\n",
					probe->bytesPerSecond * 8 / 1e6, probe->firstByte);
			else
				printf("  VLC's stream could not be measured\n");
		}

		// Snapshots for as long as the buffer plays at VLC's rate and then some.
		double rate = probe && probe->bytesPerSecond > 0 ? probe->bytesPerSecond : 160000;
		double duration = prebufferSeconds(buffer, rate);
		int count = int((duration + 20.0) * 1000 / seekSnapshotMs);
		std::string seekScript = listed + "await 5000 mark-played\nsnapshot before-seek\nblue\n";
		for (int i = 0; i < count; ++i)
		{
			char line[64];
			snprintf(line, sizeof(line), "snapshot seek-%03d\nwait %d\n", i, seekSnapshotMs);
			seekScript += line;
		}
		fs::path shots = work / ("shots-" + std::to_string(buffer));
		root = prepareRoot(build, work, vlc.webPort(), vlc.streamPort(), markedFolder.string(), buffer);
		lines = runBox(build / "src/box/quelt-box", root, seekScript + end, 900, shots, showLog);
		StartTimes marked = startTimes(lines, "[box] key ok");
		double seek = seekToNewPicture(lines, shots, count);

		// What VLC itself takes to deliver the pre-buffer from the play request.
		double delivered = probe && probe->toThresholds[b] > 0 ? probe->toThresholds[b] : duration;
		printf("  buffer setting %d: %.2f MB, %.2f s at VLC's pace; VLC delivers it %.2f s after the play request\n",
			buffer, double(targets[b]) / 1e6, duration, delivered);
		printStart("OK to the first picture (lecture1.avi)", lecture, delivered);
		printStart("OK to the first picture (marked clip) ", marked, delivered);
		if (seek < 0)
			printf("    seek to the first picture of the new position: not seen\n");
		else
			printf("    seek to the first picture of the new position %.2f s; the buffer's duration at VLC's pace "
				   "%.2f s\n",
				seek, duration);
		fflush(stdout);
	}
}

} // namespace

int main(int argc, char **argv)
{
	int window = std::max(3, atoi(option(argc, argv, "--window", "15").c_str()));
	std::vector<int> buffers;
	for (long buffer : numberList(option(argc, argv, "--buffers", "4,16")))
		buffers.push_back(int(std::clamp(buffer, 4L, 25L)));
	std::string only = option(argc, argv, "--only", "");
	for (int i = 1; i < argc; ++i)
	{
		if (strcmp(argv[i], "--show-log") == 0)
			showLog = true;
		if (strcmp(argv[i], "--keep") == 0)
			keepWork = true;
	}

	const fs::path source = QUELT_BENCH_SOURCE_DIR, build = QUELT_BENCH_BUILD_DIR;
	if (!fs::exists(build / "box-root/var/tuxbox/plugins/quelt.so") || !fs::exists(build / "src/box/quelt-box"))
	{
		fprintf(stderr, "boxplay: build quelt-box and the box-root target first\n");
		return 1;
	}
	char pattern[] = "/tmp/quelt-boxplay-XXXXXX";
	if (!mkdtemp(pattern))
	{
		perror("boxplay: mkdtemp");
		return 1;
	}
	fs::path work = pattern;
	if (only != "vlc3")
		onTheDouble(source, build, work, window);
	if (only != "double")
		onVlc3(source, build, work, buffers);
	std::error_code ignored;
	if (keepWork)
		printf("\nThe work folder stays: %s\n", work.c_str());
	else
		fs::remove_all(work, ignored);
	return 0;
}
