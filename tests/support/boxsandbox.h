#ifndef SUPPORT_BOXSANDBOX_H
#define SUPPORT_BOXSANDBOX_H

// One box run's world: a temporary folder with a copy of the staged box root
// (or an empty one), the settings written into it, the key script run through
// runHeadlessBox, and the snapshots read back. The folder goes with the object.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/boxrun.h"
#include "support/vlcdouble.h"

// What the box root's settings say (var/tuxbox/config/quelt.xml: server set 1
// and its transcoding setups) and which of the plug-in's preferences the
// receiver's store holds.
struct BoxSettings
{
	int webPort = 0;
	int streamPort = 0;
	std::string user;
	std::string pass; // empty: the plug-in sends no credentials
	std::string startdir = "/media/films";
	std::string cddrive = "D:";
	// The file types listed, by extension ("MPG"), in this order, each with
	// its picture ("mpg.png") and the transcoding every test uses.
	std::vector<std::string> fileTypes;
	// The DVD and (S)VCD setups too.
	bool discs = false;
	// The staged settings' codec names and setups (every type the demo
	// plays) instead of fileTypes and discs.
	bool stagedSetups = false;
	// Preferences; what is not set keeps the plug-in's default.
	std::optional<int> bufferSize; // in pre-buffer blocks; 4 is the smallest
	std::optional<int> autoInfo;   // 1: the timed info line is on
	std::optional<int> infoDelay;  // its interval's index
	std::optional<int> resume;     // 0: files do not resume where they stopped
	std::optional<std::string> audioLanguage; // the preferred audio language ("ger")
	std::optional<int> subtitles;  // 1: subtitles burned in
	std::optional<int> tvAspect;   // the receiver's television: 0 for 4:3, 1 for 16:9

	// The settings most box runs on VLC's double take: its ports, the password
	// "quelt", MPG files and the smallest pre-buffer.
	static BoxSettings forDouble(const VlcDouble &vlc)
	{
		BoxSettings settings;
		settings.webPort = vlc.webPort();
		settings.streamPort = vlc.streamPort();
		settings.pass = "quelt";
		settings.fileTypes = {"MPG"};
		settings.bufferSize = 4;
		return settings;
	}
};

class BoxSandbox
{
public:
	enum class Root
	{
		staged, // a copy of the build's staged box root with the plug-in
		empty,  // nothing: the box's own tests load a plug-in of their own
	};

	// name shows in the temporary folder's name (/tmp/quelt-NAME-XXXXXX).
	explicit BoxSandbox(std::string name, Root root = Root::staged);
	~BoxSandbox();
	BoxSandbox(const BoxSandbox &) = delete;
	BoxSandbox &operator=(const BoxSandbox &) = delete;

	// Checks that the box is built (and the root staged), makes the folder and
	// the root in it. False, with the reason in error, when something is
	// missing or cannot be copied.
	bool create(std::string &error);

	// The folder, which also holds the key script and the sanitizers'
	// suppression files; anything else a test needs beside the box (a media
	// folder) may go here too.
	const std::filesystem::path &dir() const { return m_dir; }
	std::filesystem::path root() const { return m_dir / "root"; }
	std::filesystem::path shots() const { return m_dir / "shots"; }

	// Writes a file of the root (relative: "var/tuxbox/config/enigma/timer.epl").
	void write(const std::string &relative, const std::string &text) const;
	// Writes the settings file, and the preferences that are set into the
	// receiver's store.
	void writeSettings(const BoxSettings &settings) const;

	// Runs the box headless on the root with the key script, at most
	// timeoutSeconds; arguments go to its command line after ours.
	ProcessResult run(const std::string &script, int timeoutSeconds, EngineWaits waits = EngineWaits::shortened,
		const std::vector<std::string> &arguments = {}) const;
	// The widget tree of a snapshot the run wrote (NAME.txt); empty when there
	// is none.
	std::string snapshot(const std::string &name) const;

private:
	std::string m_name;
	Root m_root;
	std::filesystem::path m_dir;
};

// What the box's decoder played, from the count it logs as the box ends; 0
// when the output has no count.
unsigned long long decodedVideoFrames(const std::string &output);
unsigned long long decodedAudioFrames(const std::string &output);

// Whether steps holds wanted in this order, other steps in between.
template <typename Step>
bool inOrder(const std::vector<Step> &steps, const std::vector<Step> &wanted)
{
	size_t next = 0;
	for (const Step &step : steps)
		if (next < wanted.size() && step == wanted[next])
			++next;
	return next == wanted.size();
}

#endif
