// The box as a viewer runs it, headless, with a key script: how much of one
// core the box (with the plug-in and its decoder) takes while the list waits
// for a key, while a stream plays and while it is paused, and how long a start,
// a seek and a start at an offset take to the first decoded picture, beside the
// time the buffer's bytes take at the stream's rate. Asserts nothing.
//
// First against VLC's double of the classic interface, which serves VLC 3's
// recorded MPEG-2 stream (704x576) over and over at its own rate, as VLC paces
// it. Then, when cvlc is installed, against Debian's VLC 3 (started as an
// unprivileged user) with the staged settings' "File" setup, three runs for
// each buffer setting asked for: OK on a 720x576 clip of scripts/sample-media,
// which plays on for 20 s while the buffer's fill is sampled from outside the
// box (bench/streamfill.h); and on a clip made the same way whose second minute
// is white, the seek key (blue) a minute on, and in a run of its own a start
// offset of a minute, each checked by a snapshot of its first picture, which
// must be white. Beside them: how fast VLC sends the buffer's bytes as the
// setting asks (its lead), to a reader that takes everything, and how long
// they take at VLC's pace; the times the box's decoder ran dry; and the
// targets the figures are held against.
//
// CPU shares come from the box's threads' run times (/proc/PID/task/*/schedstat)
// between two lines of its log; the key script marks a window's ends with
// awaits of texts that never come, whose time-outs are logged.
//
//   boxplay [--window SECONDS] [--buffers 4,16,25] [--only double|vlc3] [--show-log] [--keep]

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchoptions.h"
#include "boxlog.h"
#include "engine/engine.h"
#include "streamfill.h"
#include "streamprobe.h"
#include "support/boxrun.h"
#include "support/markedclip.h"
#include "support/process.h"
#include "support/realvlc.h"
#include "support/vlcdouble.h"

namespace
{
namespace fs = std::filesystem;

// --show-log: every line of the box's log with its time and the box's run time.
bool showLog = false;
// --keep: the work folder (box roots, snapshots) stays for a look.
bool keepWork = false;

const char *const password = "quelt";
// The rate of the recorded stream, as VLC sends it: 1.28 Mbit/s.
constexpr long recordedRate = 160000;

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

// What one buffer setting gave against VLC 3.
struct Vlc3Figures
{
	int buffer = 0;
	size_t bytes = 0;             // the buffer's target
	double paced = -1;            // the buffer's bytes at VLC's pace once paced
	StreamProbe probe;            // VLC's stream as this setting asks for it, read as it comes
	StartTimes lecture;           // OK to the first picture, lecture1.avi
	StartTimes marked;            // OK to the first picture, the white-minute clip
	double seek = -1;             // the seek key to the first picture of the new position
	bool whiteBefore = false;     // the picture before the seek key was white (it must not be)
	bool whiteAfter = false;      // the picture half a second after that first picture was
	StartTimes offset;            // OK with a start offset of 1 min to the first picture
	bool whiteOffset = false;     // the picture half a second after it was white, from minute 1
	std::vector<FillSample> fill; // lecture1.avi, from OK on (fillFrom)
	double full = -1;             // seconds from OK until the buffer held its target
	int dry[3] = {-1, -1, -1};    // dry runs of the decoder: start, seek, start offset
	std::vector<std::string> notes; // what went wrong in a run: the plug-in's complaints, VLC's end
};

// The plug-in's and the box's words on a start that failed or an error shown.
void noteTrouble(const std::vector<LogLine> &lines, const char *run, std::vector<std::string> &notes)
{
	for (const LogLine &line : lines)
		for (const char *word : {"[quelt]: no PIDs", "[quelt]: too little data", "could not be started",
				 "[host] message box shown: Error"})
			if (line.text.find(word) != std::string::npos)
			{
				char at[32];
				snprintf(at, sizeof(at), " at %.2f s: ", line.at);
				notes.push_back(std::string(run) + at + line.text);
			}
}

// The box's decoder runs dry: how many times in a run.
int dryRuns(const std::vector<LogLine> &lines)
{
	int n = 0;
	for (const LogLine &line : lines)
		n += line.text.find("[box] decoder: ran dry") != std::string::npos;
	return n;
}

std::string seconds(double value)
{
	char text[32];
	if (value < 0)
		return "-";
	snprintf(text, sizeof(text), "%.2f s", value);
	return text;
}

// The most the buffer held in the first 20 s after OK.
double mostHeld(const Vlc3Figures &f)
{
	double most = 0;
	for (const FillSample &s : f.fill)
		if (s.at <= 20)
			most = std::max(most, heldBytes(s));
	return most;
}

// The time the buffer took to its target, or how far it came.
std::string toTarget(const Vlc3Figures &f)
{
	if (f.full >= 0)
		return seconds(f.full);
	char text[32];
	snprintf(text, sizeof(text), "never, %.0f%%", 100 * mostHeld(f) / double(f.bytes));
	return text;
}

// A start on VLC 3 in its parts: before the play request, the pre-buffering
// up to two seconds of the stream's clock and the PID search, the hand-off
// and the box's decoder.
void printFastStart(const char *what, const StartTimes &t, double paced)
{
	if (t.total < 0)
	{
		printf("    %s: no first picture\n", what);
		return;
	}
	printf("    %s %.2f s (target 3 s; the buffer at VLC's pace alone %.2f s)\n"
		   "      = to the play request %.2f s + pre-buffering %.2f s + hand-off and decoder %.2f s\n",
		what, t.total, paced, t.toRequest, t.prebuffering, t.toPicture);
}

void printFigures(const Vlc3Figures &f)
{
	printf("  buffer setting %d: %.2f MB, %.2f s at VLC's pace alone; VLC sends it %s after the play request "
		   "to a reader that takes everything (this setting's lead)\n",
		f.buffer, double(f.bytes) / 1e6, f.paced,
		seconds(f.probe.toThresholds.empty() ? -1 : f.probe.toThresholds[0]).c_str());
	printFastStart("OK to the first picture (lecture1.avi)           ", f.lecture, f.paced);
	printFastStart("OK to the first picture (white-minute clip)      ", f.marked, f.paced);
	if (f.seek < 0)
		printf("    the seek key to the first picture: not seen\n");
	else
		printf("    the seek key (blue, 1 min) to the first picture %.2f s, %s (target 3 s; VLC's pace alone %.2f s)\n",
			f.seek,
			f.whiteBefore ? "but the picture was white before the key"
			: f.whiteAfter ? "white: the new position"
						   : "NOT white: not the new position",
			f.paced);
	printFastStart("start offset 1 min, OK to the first picture     ", f.offset, f.paced);
	if (f.offset.total >= 0)
		printf("      that picture %s\n", f.whiteOffset ? "white: from minute 1" : "NOT white: not from minute 1");
	double most = mostHeld(f);
	printf("    the buffer at its target %s after OK, at most %.2f MB (%.0f%%) in the first 20 s (target 15 s at "
		   "setting 16; VLC's pace alone %.2f s)\n",
		f.full < 0 ? "not within 20 s" : seconds(f.full).c_str(), most / 1e6, 100 * most / double(f.bytes),
		f.paced);
	printf("    the decoder ran dry: %d times at the start, %d after the seek, %d after the start offset "
		   "(target: never on a quiet machine)\n",
		f.dry[0], f.dry[1], f.dry[2]);
	for (const std::string &note : f.notes)
		printf("    %s\n", note.c_str());
	fflush(stdout);
}

void printSummary(const std::vector<Vlc3Figures> &all)
{
	printf("\n  Summary against VLC 3 (targets: OK, the seek key and a start offset each to the first picture at "
		   "most 3 s at every setting;\n  the buffer at its target within 15 s of OK at setting 16; no dry run on a "
		   "quiet machine; shown, not asserted):\n");
	printf("    setting      MB  VLC's pace alone   OK->picture  seek->picture  offset->picture   at target  dry "
		   "runs\n");
	for (const Vlc3Figures &f : all)
		printf("    %7d  %6.2f  %16s  %12s  %13s  %15s  %10s  %d/%d/%d\n", f.buffer, double(f.bytes) / 1e6,
			seconds(f.paced).c_str(), seconds(f.lecture.total).c_str(), seconds(f.seek).c_str(),
			seconds(f.offset.total).c_str(), toTarget(f).c_str(), f.dry[0], f.dry[1], f.dry[2]);

	printf("\n  The buffer over the first 20 s after OK on lecture1.avi, MB: held = read from the stream connection "
		   "less\n  written to /dev/pvr (the kernel's counts, see bench/streamfill.h); sent = what VLC's stream had "
		   "delivered to the box's socket\n");
	printf("       s");
	for (const Vlc3Figures &f : all)
		printf("   %2d: held   sent", f.buffer);
	printf("\n");
	for (double at : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 12.0, 14.0, 16.0, 18.0, 20.0})
	{
		printf("    %4.0f", at);
		for (const Vlc3Figures &f : all)
		{
			const FillSample *s = fillAt(f.fill, at);
			if (s)
				printf("     %6.2f %6.2f", heldBytes(*s) / 1e6, double(s->sent) / 1e6);
			else
				printf("     %6s %6s", "-", "-");
		}
		printf("\n");
	}
	printf("  target");
	for (const Vlc3Figures &f : all)
		printf("     %6.2f       ", double(f.bytes) / 1e6);
	printf("\n");
	fflush(stdout);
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
	// lecture1.avi of the sample media for the start and the buffer's fill,
	// the white-minute clip for the seek and the start offset, each in a
	// folder of its own, which VLC's user may read. The box's screen takes up
	// a picture a moment after the box logs it, so the snapshots that judge a
	// position wait half a second.
	fs::path lectureFolder = media / "Long";
	fs::path markedFolder = work / "marked";
	if (!makeMarkedClip(markedFolder / "marked.avi", MarkedClip{}, error))
	{
		fprintf(stderr, "boxplay: %s\n", error.c_str());
		return;
	}
	RealVlc::allowAccess(markedFolder.string());
	printf("\nThe box on Debian's VLC 3 with the staged \"File\" setup for AVI, three runs for each buffer setting:\n"
		   "  OK on %s/lecture1.avi (720x576), which plays for 20 s while the buffer's fill is sampled\n"
		   "  every 250 ms; on a clip made the same way whose second minute is white, OK and after 5 s the seek key\n"
		   "  (blue, 1 min on), and in a third run the digit 6 (start offset 1 min) and OK; a snapshot half a second\n"
		   "  after the first picture tells whether it is white (white from 55 s: VLC starts at the key frame before\n"
		   "  the time asked). Each run plays on 20 s after its last first picture.\n",
		lectureFolder.c_str());
	fflush(stdout);

	const std::string listed = "await 60000 server response is valid\n"
							   "await 1000 mark-listed\n"
							   "down\n";
	const std::string end = "exit\n"
							"await 5000 mark-stopped\n"
							"exit\n"
							"wait 2000\n"
							"quit\n";
	const fs::path box = build / "src/box/quelt-box";
	// VLC 3 itself may end during a run (here it has ended on SIGSEGV): the
	// run's figures then show what the plug-in made of that, and VLC is
	// started again on its ports for the next run.
	auto checkVlc = [&vlc](const char *run, std::vector<std::string> &notes) {
		int status = 0;
		if (!vlc.ended(status))
			return;
		char text[160];
		if (WIFSIGNALED(status))
			snprintf(text, sizeof(text), "%s: VLC 3 ended during the run on signal %d (%s)", run, WTERMSIG(status),
				strsignal(WTERMSIG(status)));
		else
			snprintf(text, sizeof(text), "%s: VLC 3 ended during the run with status %d", run, WEXITSTATUS(status));
		std::string error;
		notes.push_back(std::string(text) + (vlc.restart(error) ? "; started again" : "; not started again: " + error));
	};
	double rate = 0;
	std::vector<Vlc3Figures> all;
	for (int buffer : buffers)
	{
		Vlc3Figures f;
		f.buffer = buffer;
		f.bytes = size_t(buffer) * videoBlockSize;

		// lecture1.avi: OK to the first picture, and the buffer's fill.
		std::vector<FillSample> samples;
		const int streamPort = vlc.streamPort();
		BoxSampler sampler = [&samples, streamPort](const BoxTick &tick) {
			samples.push_back(sampleFill(tick.pid, streamPort, tick.at, tick.logBytes));
		};
		fs::path root = prepareRoot(build, work, vlc.webPort(), vlc.streamPort(), lectureFolder.string(), buffer);
		std::vector<LogLine> lines = runBox(box, root,
			listed + "ok\nawait 180000 video: first picture\nawait 20500 mark-filled\n" + end, 600, fs::path(),
			showLog, sampler);
		f.lecture = startTimes(lines, "[box] key ok");
		f.dry[0] = dryRuns(lines);
		noteTrouble(lines, "start", f.notes);
		checkVlc("start", f.notes);
		if (const LogLine *ok = findLine(lines, "[box] key ok"))
			f.fill = fillFrom(samples, ok->at);
		f.full = timeToTarget(f.fill, f.bytes);

		// VLC's stream as this setting asks for it (its lead is sized to the
		// buffer), read as fast as it comes.
		std::string request = playRequest(lines);
		if (!request.empty())
			f.probe = probeStream(vlc, request, {f.bytes});
		checkVlc("VLC's stream read alone", f.notes);
		if (rate <= 0 && f.probe.bytesPerSecond > 0)
		{
			rate = f.probe.bytesPerSecond;
			printf("  VLC's stream of lecture1.avi: %.2f Mbit/s once paced; its first byte %.2f s after the play "
				   "request\n",
				rate * 8 / 1e6, f.probe.firstByte);
		}
		f.paced = prebufferSeconds(buffer, rate > 0 ? rate : double(recordedRate));

		// The white-minute clip: OK, then the seek key.
		fs::path shots = work / ("shots-" + std::to_string(buffer));
		root = prepareRoot(build, work, vlc.webPort(), vlc.streamPort(), markedFolder.string(), buffer);
		lines = runBox(box, root,
			listed + "ok\nawait 180000 video: first picture\nawait 5000 mark-played\nsnapshot before-seek\nblue\n"
					 "await 60000 video: first picture\nwait 500\nsnapshot sought\nawait 20000 mark-after-seek\n" +
				end,
			600, shots, showLog);
		f.marked = startTimes(lines, "[box] key ok");
		f.dry[1] = dryRuns(lines);
		noteTrouble(lines, "seek", f.notes);
		checkVlc("seek", f.notes);
		size_t blue = 0;
		if (const LogLine *key = findLine(lines, "[box] key blue", 0, &blue))
			if (const LogLine *picture = findLine(lines, "[box] video: first picture", blue + 1))
				f.seek = picture->at - key->at;
		f.whiteBefore = showsWhite(shots / "before-seek.png");
		f.whiteAfter = showsWhite(shots / "sought.png");

		// The white-minute clip with a start offset of a minute.
		root = prepareRoot(build, work, vlc.webPort(), vlc.streamPort(), markedFolder.string(), buffer);
		lines = runBox(box, root,
			listed + "6\nok\nawait 180000 video: first picture\nwait 500\nsnapshot offset\n"
					 "await 20000 mark-after-offset\n" +
				end,
			600, shots, showLog);
		f.offset = startTimes(lines, "[box] key ok");
		f.dry[2] = dryRuns(lines);
		noteTrouble(lines, "start offset", f.notes);
		checkVlc("start offset", f.notes);
		f.whiteOffset = showsWhite(shots / "offset.png");

		printFigures(f);
		all.push_back(f);
	}
	printSummary(all);
}
} // namespace

int main(int argc, char **argv)
{
	int window = std::max(3, atoi(option(argc, argv, "--window", "15").c_str()));
	std::vector<int> buffers;
	for (long buffer : numberList(option(argc, argv, "--buffers", "4,16,25")))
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
