// The main window's listing path for big folders: VLC's double serves browse
// answers of N entries on loopback, in the classic and in the Lua dialect, and
// the real main window lists them (request, answer, parse, entries, sort, list
// view) on the box's headless screen, which then paints the first screen with
// the box's own painter. Asserts nothing.
//
// A folder holds, in a shuffled order as a PC lists it: a tenth folders, a fifth
// files without a transcoding setup, the rest playable files of the setups'
// types in mixed case; short and long names, many with non-ASCII letters.
//
// For each N it prints the time from the request to the list built and to the
// first screen drawn (medians of the runs) with the GUI thread's CPU time for
// it, the time to the screen less that of a folder of 10 (the fixed cost,
// printed apart), the cost per entry, the answer's size and the time its
// transfer alone takes, and the memory the listing keeps per entry (heap in use
// with the folder listed, against a listing of 10). Folders of up to 1,000
// entries run five times as often as asked.
//
//   listing [--sizes 10,1000,10000,100000] [--repeat R] [--dialect classic|lua]

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "benchoptions.h"
#include "box/boxscreen.h"
#include "box/boxservices.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "host/paths.h"
#include "plugin/equelt.h"
#include "plugin/globalstate.h"
#include "support/vlcdouble.h"

namespace
{
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// CPU seconds of the calling thread: the GUI thread's own work, without the
// double's thread that serves the answer.
double threadCpuSeconds()
{
	timespec t{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double secondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// Heap bytes in use, mapped blocks included.
size_t heapInUse()
{
	struct mallinfo2 info = mallinfo2();
	return info.uordblks + info.hblkhd;
}

// A small deterministic generator, so every run lists the same folders.
class Random
{
public:
	explicit Random(uint64_t seed) : m_state(seed) {}
	uint32_t next()
	{
		m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
		return uint32_t(m_state >> 33);
	}
	size_t below(size_t n) { return n ? next() % n : 0; }

private:
	uint64_t m_state;
};

struct Entry
{
	bool folder = false;
	std::string name;
	long long size = 0;
};

// The folder of n entries besides "..".
std::vector<Entry> folderEntries(size_t n)
{
	static const char *const words[] = {"Der", "Bär", "und", "die", "Größe", "Film", "Épisode", "señor", "Øresund",
		"Reise", "nach", "Zürich", "Tōkyō", "Δέλτα", "Москва", "Familie", "Urlaub", "2019", "Konzert", "Making-of",
		"Director’s", "Cut", "Teil", "Åsa", "Straße", "naïve", "Café", "x"};
	static const char *const playable[] = {"avi", "mkv", "mp4", "mpg", "MPG", "ts", "mp3", "Avi", "mov", "vob", "wmv",
		"ogg", "flv", "mpeg", "wav", "wma"};
	static const char *const other[] = {"txt", "nfo", "srt", "jpg", "iso.part", "idx", "sub", "db"};
	Random random(n * 7919 + 17);
	std::vector<Entry> entries;
	entries.reserve(n);
	for (size_t i = 0; i < n; ++i)
	{
		Entry e;
		size_t wordCount = random.below(10) < 3 ? 1 + random.below(2) : 3 + random.below(14);
		for (size_t w = 0; w < wordCount; ++w)
		{
			if (w)
				e.name += random.below(4) ? " " : " - ";
			e.name += words[random.below(std::size(words))];
		}
		char number[32];
		snprintf(number, sizeof(number), " %05zu", i);
		e.name += number;
		size_t kind = i % 10;
		if (kind == 0)
		{
			e.folder = true;
			e.size = 4096;
		}
		else
		{
			e.name += ".";
			e.name += kind <= 2 ? other[random.below(std::size(other))] : playable[random.below(std::size(playable))];
			e.size = (long long)(random.next()) * 3;
		}
		entries.push_back(e);
	}
	for (size_t i = entries.size(); i > 1; --i)
		std::swap(entries[i - 1], entries[random.below(i)]);
	return entries;
}

std::string percentEncoded(const std::string &text)
{
	static const char hex[] = "0123456789ABCDEF";
	std::string out;
	for (unsigned char c : text)
	{
		if (isalnum(c) || strchr("-_./", c))
			out += char(c);
		else
		{
			out += '%';
			out += hex[c >> 4];
			out += hex[c & 15];
		}
	}
	return out;
}

std::string xmlEscaped(const std::string &text)
{
	std::string out;
	for (char c : text)
	{
		switch (c)
		{
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '\'': out += "&#39;"; break;
		case '"': out += "&quot;"; break;
		default: out += c;
		}
	}
	return out;
}

// VLC 0.8's answer: names and paths URL-encoded.
std::string classicAnswer(const std::string &dir, const std::vector<Entry> &entries)
{
	std::ostringstream xml;
	xml << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<root>\n";
	xml << "<element type=\"directory\" name=\"..\" path=\"" << percentEncoded(dir + "/..") << "\" size=\"4096\"/>\n";
	for (const Entry &e : entries)
		xml << "<element type=\"" << (e.folder ? "directory" : "file") << "\" name=\"" << percentEncoded(e.name)
			<< "\" path=\"" << percentEncoded(dir + "/" + e.name) << "\" size=\"" << e.size << "\"/>\n";
	xml << "</root>\n";
	return xml.str();
}

// VLC 3's answer: names and paths as they are, XML-escaped, with every
// attribute VLC 3 writes.
std::string luaAnswer(const std::string &dir, const std::vector<Entry> &entries)
{
	std::ostringstream xml;
	xml << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n\n<root>\n\n";
	auto element = [&](const char *type, const std::string &name, const std::string &path, long long size) {
		xml << "<element  name='" << xmlEscaped(name) << "' size='" << size << "' uri='file://"
			<< percentEncoded(path) << "' gid='1000' modification_time='1797017155' type='" << type
			<< "' uid='1000' mode='" << (type[0] == 'd' ? 16877 : 33188)
			<< "' creation_time='1797017155' access_time='1797017155' path='" << xmlEscaped(path) << "'/>\n";
	};
	element("dir", "..", dir + "/..", 4096);
	for (const Entry &e : entries)
		element(e.folder ? "dir" : "file", e.name, dir + "/" + e.name, e.size);
	xml << "</root>\n";
	return xml.str();
}

double median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	size_t mid = values.size() / 2;
	return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Figures
{
	double built = 0;  // seconds from the request to the list built
	double drawn = 0;  // ... and the first screen drawn
	double cpu = 0;    // CPU seconds of the GUI thread for the listing and the drawing
	double answer = 0; // seconds the request and its answer alone take
	size_t heap = 0;   // bytes in use with the folder listed
	size_t answerBytes = 0;
	int rows = 0;
};

class Bench
{
public:
	explicit Bench(int repeat) : m_repeat(repeat) {}

	// Serves the folder of n entries at /bench/N in the dialect.
	std::string serve(size_t n, const std::string &dialect)
	{
		std::string dir = "/bench/" + std::to_string(n);
		std::vector<Entry> entries = folderEntries(n);
		std::string answer = dialect == "lua" ? luaAnswer(dir, entries) : classicAnswer(dir, entries);
		m_answerBytes[n] = answer.size();
		m_vlc.setBrowse(dir, answer);
		return dir;
	}

	void writeSettings(const std::string &dialect)
	{
		std::string path = hostPath("/var/tuxbox/config/quelt.xml").c_str();
		std::ifstream in(path);
		std::stringstream text;
		text << in.rdbuf();
		std::string settings = std::regex_replace(text.str(), std::regex("<server name=\"set1\"[^>]*/>"),
			"<server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"" + std::to_string(m_vlc.webPort()) +
				"\" stream-port=\"" + std::to_string(m_vlc.streamPort()) + "\" user=\"\" pass=\"quelt\" api=\"" +
				dialect + "\"/>");
		settings = std::regex_replace(settings, std::regex("<config name=\"set1\"[^>]*/>"),
			"<config name=\"set1\" startdir=\"/bench/10\" cddrive=\"D:\"/>");
		std::ofstream(path) << settings;
	}

	Figures measure(eQUELT &window, BoxScreen &screen, const std::string &dir, size_t n)
	{
		std::vector<double> built, drawn, cpu, answer;
		Figures f;
		// Small folders take a few milliseconds: more runs, so that their
		// median, which the bigger ones are measured against, holds still.
		int runs = n <= 1000 ? m_repeat * 5 : m_repeat;
		for (int i = 0; i < runs; ++i)
		{
			// Back to the small folder first, so every run replaces a list of 10.
			window.loadList(LIST_FILE, "/bench/10");
			screen.composeNow();

			auto start = Clock::now();
			double cpu0 = threadCpuSeconds();
			window.loadList(LIST_FILE, eString(dir));
			built.push_back(secondsSince(start));
			screen.composeNow();
			drawn.push_back(secondsSince(start));
			cpu.push_back(threadCpuSeconds() - cpu0);
			f.heap = heapInUse();
			f.rows = window.fileList->getCount();

			eString text;
			start = Clock::now();
			window.sendGetRequest("/requests/browse.xml?dir=" + eQUELT::quote(dir), text);
			answer.push_back(secondsSince(start));
		}
		f.built = median(built);
		f.drawn = median(drawn);
		f.cpu = median(cpu);
		f.answer = median(answer);
		f.answerBytes = m_answerBytes[n];
		return f;
	}

	void run(const std::string &dialect, const std::vector<size_t> &sizes)
	{
		std::vector<std::string> dirs;
		for (size_t n : sizes)
			dirs.push_back(serve(n, dialect));
		serve(10, dialect);
		writeSettings(dialect);
		resetPluginGlobals();

		eMainloop loop;
		eApp = &loop;
		BoxScreen screen(&loop);
		screen.start(true, 1);
		{
			eQUELT window;
			window.show();
			screen.composeNow();
			if (window.fileList->getCount() < 2)
			{
				fprintf(stderr, "listing: the first folder did not list (%d rows)\n", window.fileList->getCount());
				exit(1);
			}

			printf("\n%s dialect (%s), median of %d runs (%d up to 1,000 entries):\n", dialect.c_str(),
				dialect == "lua" ? "VLC 3: names as they are, XML-escaped" : "VLC 0.8: names URL-encoded", m_repeat,
				m_repeat * 5);
			printf("  %8s %7s %9s %11s %12s %11s %11s %13s %10s %9s\n", "entries", "shown", "answer", "answer time",
				"list built", "drawn", "GUI CPU", "above 10", "per entry", "memory");
			Figures base = measure(window, screen, "/bench/10", 10);
			printf("  %8d %7d %8.2fM %8.1f ms %9.1f ms %8.1f ms %8.1f ms %13s %10s %9s   (the fixed cost)\n", 10,
				base.rows, double(base.answerBytes) / 1e6, base.answer * 1e3, base.built * 1e3, base.drawn * 1e3,
				base.cpu * 1e3, "", "", "");
			double perEntryFirst = 0;
			for (size_t i = 0; i < sizes.size(); ++i)
			{
				size_t n = sizes[i];
				if (n <= 10)
					continue;
				Figures f = measure(window, screen, dirs[i], n);
				double above = f.drawn - base.drawn;
				double perEntry = above / double(n - 10);
				if (perEntryFirst == 0)
					perEntryFirst = perEntry;
				double memory = (double(f.heap) - double(base.heap)) / double(n - 10);
				printf("  %8zu %7d %8.2fM %8.1f ms %9.1f ms %8.1f ms %8.1f ms %10.1f ms %7.2f us %7.0f B", n, f.rows,
					double(f.answerBytes) / 1e6, f.answer * 1e3, f.built * 1e3, f.drawn * 1e3, f.cpu * 1e3,
					above * 1e3, perEntry * 1e6, memory);
				if (perEntry != perEntryFirst)
					printf("   (x%.2f the first's cost per entry)", perEntry / perEntryFirst);
				printf("\n");
				fflush(stdout);
			}
		}
		eApp = nullptr;
	}

private:
	int m_repeat;
	VlcDouble m_vlc;
	std::map<size_t, size_t> m_answerBytes;
};

// The staged box root of this build, beside the benchmark's folder.
fs::path stagedRoot(const char *argv0)
{
	std::error_code error;
	fs::path self = fs::canonical("/proc/self/exe", error);
	if (error)
		self = fs::absolute(argv0);
	return self.parent_path().parent_path() / "box-root";
}

} // namespace

int main(int argc, char **argv)
{
	std::vector<size_t> sizes;
	for (long size : numberList(option(argc, argv, "--sizes", "10,1000,10000,100000")))
		sizes.push_back(size_t(std::max(0L, size)));
	int repeat = std::max(1, atoi(option(argc, argv, "--repeat", "5").c_str()));
	std::string only = option(argc, argv, "--dialect", "");

	fs::path staged = stagedRoot(argv[0]);
	if (!fs::exists(staged / "var/tuxbox/config/quelt.xml"))
	{
		fprintf(stderr, "listing: no staged box root at %s (build the box-root target)\n", staged.c_str());
		return 1;
	}
	char pattern[] = "/tmp/quelt-listing-XXXXXX";
	if (!mkdtemp(pattern))
	{
		perror("listing: mkdtemp");
		return 1;
	}
	std::string root = pattern;
	fs::copy(staged, root, fs::copy_options::recursive);
	hostlog::setLogFile((root + "/log").c_str());

	printf("The main window lists a folder served by VLC's double on loopback and the box's painter\n"
		   "draws the first screen. Times from the request; \"above 10\": less the fixed cost of a\n"
		   "folder of 10; memory: heap kept per entry while the folder is listed.\n");
	fflush(stdout);
	{
		BoxServices services;
		std::string error;
		if (!services.start(root, error))
		{
			fprintf(stderr, "listing: %s\n", error.c_str());
			return 1;
		}
		for (const char *dialect : {"classic", "lua"})
		{
			if (!only.empty() && only != dialect)
				continue;
			Bench bench(repeat);
			bench.run(dialect, sizes);
		}
	}
	hostlog::setLogFile(nullptr);
	std::error_code ignored;
	fs::remove_all(root, ignored);
	return 0;
}
