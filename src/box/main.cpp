// quelt-box: an emulated Enigma receiver that loads a plug-in and runs it.

#include <sys/stat.h>

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "box/boxdecoder.h"
#include "box/boxoptions.h"
#include "box/boxscreen.h"
#include "box/boxservices.h"
#include "box/keyscript.h"
#include "box/pluginloader.h"
#include "box/quitcodes.h"
#include "box/scriptrunner.h"
#include "box/wavwriter.h"
#include "host/actions.h"
#include "host/eavswitch.h"
#include "host/log.h"
#include "host/mainloop.h"
#include "host/paths.h"

namespace
{
// Volume keys go to the receiver's volume switch; 0 is loudest, so "+" lowers the value.
void handleVolumeKey(RcKey key)
{
	eAVSwitch *av = eAVSwitch::getInstance();
	if (key == RcKey::volumeUp)
		av->changeVolume(eAVSwitch::modeRelative, -4);
	else if (key == RcKey::volumeDown)
		av->changeVolume(eAVSwitch::modeRelative, 4);
	else if (key == RcKey::mute)
		av->toggleMute();
}

// Each of the three reads of the command line says what is wrong on standard error
// and returns false; the box then ends with 64.
bool readOptions(int argc, char **argv, BoxOptions &options)
{
	std::string error;
	if (!options.parse(argc, argv, error))
	{
		fprintf(stderr, "quelt-box: %s\n%s", error.c_str(), BoxOptions::usage());
		return false;
	}
	if (!options.logFile.empty() && !hostlog::setLogFile(options.logFile.c_str()))
	{
		fprintf(stderr, "quelt-box: cannot write log file %s\n", options.logFile.c_str());
		return false;
	}
	return true;
}

bool loadKeyScript(const BoxOptions &options, KeyScript &script)
{
	if (options.keys.empty())
		return true;
	script = KeyScript::load(options.keys);
	for (const auto &e : script.errors)
		fprintf(stderr, "quelt-box: key script %s: %s\n", options.keys.c_str(), e.c_str());
	return script.errors.empty();
}

bool makeSnapshotFolder(const BoxOptions &options)
{
	if (options.snapshots.empty() || mkdir(options.snapshots.c_str(), 0755) == 0 || errno == EEXIST)
		return true;
	fprintf(stderr, "quelt-box: cannot make snapshot folder %s: %s\n", options.snapshots.c_str(), strerror(errno));
	return false;
}

// How the plug-in's run ended, as far as the loop's quit code does not tell it.
struct RunEnd
{
	bool windowClosed = false;
	bool quitByScript = false;
};

// The parts of a running box, started one after the other by the steps below.
// Whichever step a run got to, the destructor takes down what it holds in one
// order: the key script, the decoder, the key hooks, the services and eApp;
// the members then go in reverse, the screen before the decoder whose hooks it
// held.
class Box
{
public:
	Box(eMainloop &loop, const BoxOptions &options);
	~Box();
	Box(const Box &) = delete;
	Box &operator=(const Box &) = delete;

	// The steps that can fail say why on standard error and return false.
	bool startServices();
	bool startDecoder();
	void startScreen();
	void followScript(const KeyScript &script);
	bool loadPlugin();
	// Runs plugin_exec until it returns.
	RunEnd runPlugin();

private:
	eMainloop &m_loop;
	const BoxOptions &m_options;
	BoxServices m_services;
	BoxDecoder m_decoder;
	// Made after the decoder, so it is gone (and has let go of the decoder's
	// hooks) before the decoder is.
	// Declared before the screen, which hands it to the decoder's sink.
	WavWriter m_soundFile;
	std::unique_ptr<BoxScreen> m_screen;
	BoxScreen::Mode m_mode = BoxScreen::Mode::headless;
	bool m_windowClosed = false;
	std::unique_ptr<ScriptRunner> m_runner;
	std::string m_pluginPath;
	PluginLoader m_plugin;
	bool m_pluginRan = false;
};

Box::Box(eMainloop &loop, const BoxOptions &options) : m_loop(loop), m_options(options)
{
	eApp = &m_loop;
}

Box::~Box()
{
	m_runner.reset();
	Decoder::setBackend(nullptr);
	m_decoder.stop();
	if (m_pluginRan)
		eDebug("[box] decoder: %llu video frames, %llu audio frames, %llu errors", (unsigned long long)m_decoder.videoFrames(),
		       (unsigned long long)m_decoder.audioFrames(), (unsigned long long)m_decoder.errors());
	KeyRouter::setVolumeHandler(nullptr);
	KeyRouter::setExitPoll(nullptr);
	m_services.stop();
	eApp = nullptr;
}

bool Box::startServices()
{
	std::string error;
	if (!m_services.start(m_options.root, error))
	{
		fprintf(stderr, "quelt-box: %s\n", error.c_str());
		return false;
	}
	KeyRouter::setVolumeHandler(handleVolumeKey);
	return true;
}

bool Box::startDecoder()
{
	// A peer that goes away must show up as an error on the write, not end the box.
	signal(SIGPIPE, SIG_IGN);
	if (!m_decoder.start())
	{
		fprintf(stderr, "quelt-box: %s\n", m_decoder.error().c_str());
		return false;
	}
	Decoder::setBackend(&m_decoder);
	return true;
}

void Box::startScreen()
{
	m_screen = std::make_unique<BoxScreen>(&m_loop);
	m_mode = m_screen->start(m_options.headless, m_options.scale);
	m_screen->setSnapshotFolder(m_options.snapshots);
	std::string error;
	std::string stillSocket = hostPath("/dev/video");
	if (!m_screen->listenForStillPictures(stillSocket, error))
		eWarning("[box] no still pictures: %s", error.c_str());
	if (!m_options.soundFile.empty())
	{
		if (m_soundFile.open(m_options.soundFile, error))
			m_screen->setSoundFile(&m_soundFile);
		else
			eWarning("[box] no sound file: %s", error.c_str());
	}
	m_screen->attachDecoder(&m_decoder);
	m_screen->windowClosed = [this] {
		if (m_loop.quitRequested())
			return;
		m_windowClosed = true;
		m_loop.quit(BoxQuit::scriptQuit);
	};
}

void Box::followScript(const KeyScript &script)
{
	if (script.commands.empty() && m_options.keys.empty())
		return;
	m_runner = std::make_unique<ScriptRunner>(&m_loop, script, [this](const std::string &name) { m_screen->writeSnapshot(m_options.snapshots, name); });
	// Headless, nobody is left to press a key once the script has run out:
	// end the run rather than wait for ever. In a window the person goes on.
	if (m_mode == BoxScreen::Mode::headless)
		m_runner->onFinished = [this] {
			m_loop.post([this] {
				if (!m_loop.quitRequested())
				{
					eDebug("[box] key script finished");
					m_loop.quit(BoxQuit::scriptEnded);
				}
			});
		};
}

bool Box::loadPlugin()
{
	m_pluginPath = m_options.pluginPath();
	if (m_plugin.load(m_pluginPath))
		return true;
	fprintf(stderr, "quelt-box: %s\n", m_plugin.error().c_str());
	return false;
}

RunEnd Box::runPlugin()
{
	// A plug-in busy on the GUI thread (a start that pre-buffers) asks whether
	// Exit was pressed meanwhile: in the window, or next in the key script.
	KeyRouter::setExitPoll([this] { return m_screen->takeExitKey() || (m_runner && m_runner->takeDueExit()); });
	eDebug("[box] starting plug-in %s (%s)", m_pluginPath.c_str(), m_plugin.description().count("name") ? m_plugin.description().at("name").c_str() : "?");

	int result = m_plugin.entry()(nullptr);
	eDebug("[box] plugin_exec returned %d", result);
	m_pluginRan = true;
	return RunEnd{m_windowClosed, m_runner && m_runner->quitRequested()};
}

// Starts the box's parts, runs the plug-in and takes the parts down again, on
// every path. 0 when the plug-in ran; otherwise the exit status for the part that
// could not start.
int runBox(eMainloop &loop, const BoxOptions &options, const KeyScript &script, RunEnd &end)
{
	Box box(loop, options);
	if (!box.startServices() || !box.startDecoder())
		return 66;
	box.startScreen();
	box.followScript(script);
	if (!box.loadPlugin())
		return 69;
	end = box.runPlugin();
	return 0;
}

// The box's exit status after a run of the plug-in, with its message.
int exitStatus(const eMainloop &loop, const RunEnd &end)
{
	if (end.windowClosed)
	{
		fprintf(stderr, "quelt-box: the window was closed\n");
		return 0;
	}
	if (!loop.quitRequested())
		return 0;
	BoxQuit::Outcome outcome = BoxQuit::outcome(loop.quitCode(), end.quitByScript);
	fprintf(stderr, "quelt-box: %s\n", outcome.message);
	return outcome.status;
}
} // namespace

int main(int argc, char **argv)
{
	BoxOptions options;
	KeyScript script;
	if (!readOptions(argc, argv, options) || !loadKeyScript(options, script) || !makeSnapshotFolder(options))
		return 64;
	eMainloop loop;
	RunEnd end;
	if (int status = runBox(loop, options, script, end))
		return status;
	return exitStatus(loop, end);
}
