/*
 * Builds and removes a per-run folder for the real box. create checks the build, makes a /tmp
 * folder with mkdtemp and fills its root from the staged copy or leaves it empty; write and
 * writeSettings then put files into that root, run hands the folder to runHeadlessBox as its work
 * place, and snapshot reads back what the run wrote under shots. create must succeed before any of
 * the others, since until then m_dir is empty and root() is the relative path root. The two frame
 * counters read the decoder's summary line out of a run's output.
 */
#include "support/boxsandbox.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string lower(std::string text)
{
	// The cast keeps tolower's argument in unsigned char range, since a negative char would be
	// undefined for it.
	for (char &c : text)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

std::string setupLine(const std::string &name, const std::string &ext)
{
	// File setups take their picture from the extension (MPG gives mpg.png), the disc setups from
	// their name (DVD gives dvd.png).
	const std::string pic = name == "File" ? lower(ext) : lower(name);
	return "<setup name=\"" + name + "\" pic=\"" + pic + ".png\" ext=\"" + ext +
		   "\" Videorate=\"1024\" Videotranscode=\"1\" Videocodec=\"mpeg2\" Videosize=\"704x576\" Audiorate=\"192\" "
		   "Audiotranscode=\"1\" fps=\"25\" soutadd=\"\"/>\n";
}

// The count before word on the decoder's last words, as main.cpp writes them:
// "[box] decoder: N video frames, M audio frames, E errors". The decoder's other
// lines (a warning, "[box] decoder: ran dry for N ms") come before it.
unsigned long long decoderCount(const std::string &output, const std::string &word)
{
	const std::string prefix = "[box] decoder: ";
	// Walks back from the last prefix so the final summary wins over earlier decoder lines;
	// searching from at - 1 keeps rfind off the same place, and reaching 0 ends the walk.
	for (size_t at = output.rfind(prefix); at != std::string::npos;
		 at = at == 0 ? std::string::npos : output.rfind(prefix, at - 1))
	{
		size_t end = output.find('\n', at);
		std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
		size_t found = line.find(word);
		if (found == std::string::npos || found < 2)
			continue;
		// word starts with a space, so found - 1 is the count's last digit, and the prefix's
		// bracket stops the scan before the line's start. For "[box] decoder: 120 video frames"
		// the scan stops on the space before 120 and strtoull reads 120.
		size_t number = line.find_last_not_of("0123456789", found - 1);
		return std::strtoull(line.c_str() + number + 1, nullptr, 10);
	}
	return 0;
}
} // namespace

BoxSandbox::BoxSandbox(std::string name, Root root) : m_name(std::move(name)), m_root(root)
{
}

BoxSandbox::~BoxSandbox()
{
	// m_dir stays empty when create never made a folder, so nothing is removed then; the error
	// code keeps removal from throwing out of the destructor.
	if (!m_dir.empty())
	{
		std::error_code ignored;
		fs::remove_all(m_dir, ignored);
	}
}

bool BoxSandbox::create(std::string &error)
{
	if (!fs::exists(builtBox()))
	{
		error = builtBox().string() + " is not built";
		return false;
	}
	if (m_root == Root::staged && !fs::exists(stagedBoxRoot() / "var/tuxbox/plugins/quelt.so"))
	{
		error = "the box root is not staged in " + stagedBoxRoot().string();
		return false;
	}
	std::string pattern = "/tmp/quelt-" + m_name + "-XXXXXX";
	// mkdtemp replaces the XXXXXX in the string in place, so pattern holds the real folder name
	// afterwards.
	if (!mkdtemp(pattern.data()))
	{
		error = "cannot make " + pattern;
		return false;
	}
	m_dir = pattern;
	if (m_root == Root::empty)
	{
		std::error_code ec;
		fs::create_directories(root(), ec);
		// error is set either way, empty on success.
		error = ec ? ec.message() : std::string();
		return !ec;
	}
	return copyBoxRoot(stagedBoxRoot(), root(), error);
}

void BoxSandbox::write(const std::string &relative, const std::string &text) const
{
	fs::path file = root() / relative;
	fs::create_directories(file.parent_path());
	std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void BoxSandbox::writeSettings(const BoxSettings &s) const
{
	std::string text = "<vlc>\n<server name=\"set1\" ip=\"127.0.0.1\" webif-port=\"" + std::to_string(s.webPort) +
					   "\" stream-port=\"" + std::to_string(s.streamPort) + "\" user=\"" + s.user + "\" pass=\"" +
					   s.pass + "\"/>\n<config name=\"set1\" startdir=\"" + s.startdir + "\" cddrive=\"" + s.cddrive +
					   "\"/>\n";
	if (s.stagedSetups)
	{
		// Only lines holding <codec or <setup are carried over, so each such element of the staged
		// file must sit on a line of its own.
		std::istringstream staged(readWholeFile(stagedBoxRoot() / "var/tuxbox/config/quelt.xml"));
		std::string line;
		while (std::getline(staged, line))
			if (line.find("<codec ") != std::string::npos || line.find("<setup ") != std::string::npos)
				text += line + "\n";
	}
	else
	{
		for (const std::string &ext : s.fileTypes)
			text += setupLine("File", ext);
		if (s.discs)
			text += setupLine("DVD", "NONE") + setupLine("VCD", "NONE");
	}
	write("var/tuxbox/config/quelt.xml", text + "</vlc>\n");

	std::string preferences;
	// Only set preferences are written, each as "i KEY VALUE"; bufferSize 4 gives "i
	// /enigma/plugins/quelt/buffersize 4".
	auto prefer = [&](const char *key, const std::optional<int> &value) {
		if (value)
			preferences += std::string("i /enigma/plugins/quelt/") + key + " " + std::to_string(*value) + "\n";
	};
	prefer("buffersize", s.bufferSize);
	prefer("autoinfo", s.autoInfo);
	prefer("infodelay", s.infoDelay);
	prefer("resume", s.resume);
	prefer("subtitles", s.subtitles);
	if (s.audioLanguage)
		preferences += "s /enigma/plugins/quelt/audiolang " + *s.audioLanguage + "\n";
	if (s.tvAspect)
		preferences += "i /elitedvb/video/aspect " + std::to_string(*s.tvAspect) + "\n";
	// With nothing set, the store file is not written, so it keeps whatever the root already
	// holds.
	if (!preferences.empty())
		write("var/tuxbox/config/enigma/config", preferences);
}

ProcessResult BoxSandbox::run(const std::string &script, int timeoutSeconds, EngineWaits waits,
	const std::vector<std::string> &arguments) const
{
	// m_dir is the work folder, so the key script and the suppression files land beside root and
	// shots.
	return runHeadlessBox(builtBox(), root(), m_dir, script, shots(), timeoutSeconds, waits, arguments);
}

std::string BoxSandbox::snapshot(const std::string &name) const
{
	return readWholeFile(shots() / (name + ".txt"));
}

unsigned long long decodedVideoFrames(const std::string &output)
{
	return decoderCount(output, " video frames");
}

unsigned long long decodedAudioFrames(const std::string &output)
{
	return decoderCount(output, " audio frames");
}
