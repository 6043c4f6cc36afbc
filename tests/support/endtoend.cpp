/*
 * Runs the plug-in end to end against either a real VLC 3 or the classic-interface double, chosen
 * by the test parameter. The suite set-up makes the sample media once and lets VLC read them. Each
 * test's set-up checks that result, starts the chosen VLC and writes the box settings for its
 * ports. StatusWatch polls a real VLC's status on its own thread into a shared list of samples
 * guarded by a mutex. playedFiles and doubleSteps turn those samples, or the double's received
 * requests, into short lists a test can compare.
 */
#include "support/endtoend.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/testfiles.h"
#include "support/tsstream.h"

namespace fs = std::filesystem;

namespace
{
const char *const vlcPassword = "quelt-e2e";

// The text between open and close after from, or empty.
std::string between(const std::string &text, const std::string &open, const std::string &close)
{
	size_t begin = text.find(open);
	if (begin == std::string::npos)
		return std::string();
	begin += open.size();
	size_t end = text.find(close, begin);
	return end == std::string::npos ? std::string() : text.substr(begin, end - begin);
}

// Turns each %XX with two hex digits into its byte and leaves anything else as it is, so "a%20b"
// becomes "a b" and a lone "%" at the end stays.
std::string percentDecoded(const std::string &text)
{
	std::string out;
	for (size_t i = 0; i < text.size(); ++i)
	{
		if (text[i] == '%' && i + 2 < text.size() && isxdigit((unsigned char)text[i + 1]) &&
			isxdigit((unsigned char)text[i + 2]))
		{
			out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
			i += 2;
		}
		else
			out += text[i];
	}
	return out;
}
} // namespace

std::string backendName(const ::testing::TestParamInfo<Backend> &info)
{
	return info.param == Backend::vlc3 ? "Vlc3" : "ClassicDouble";
}

// -- StatusWatch

StatusWatch::StatusWatch(const RealVlc &vlc) : m_vlc(vlc)
{
	// The thread starts last in the constructor, after m_vlc is bound, because run reads it at
	// once.
	m_thread = std::thread([this] { run(); });
}

StatusWatch::~StatusWatch()
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_stop = true;
	}
	m_changed.notify_all();
	// Setting m_stop under the lock and then notifying wakes run out of its 300 ms wait, so the
	// join returns without a full interval.
	m_thread.join();
}

StatusSample StatusWatch::parse(const std::string &answer)
{
	StatusSample sample;
	sample.state = between(answer, "<state>", "</state>");
	sample.file = between(answer, "<info name='filename'>", "</info>");
	// atoi gives 0 when the time element is missing or not a number.
	sample.time = std::atoi(between(answer, "<time>", "</time>").c_str());
	return sample;
}

void StatusWatch::run()
{
	std::unique_lock<std::mutex> lock(m_mutex);
	while (!m_stop)
	{
		// The HTTP request runs without the lock, so samples and waitFor are not held up while VLC
		// answers.
		lock.unlock();
		std::string answer = m_vlc.get("/requests/status.xml");
		lock.lock();
		// Answers without a state element, such as a failed request, are dropped rather than kept
		// as empty samples.
		if (answer.find("<state>") != std::string::npos)
		{
			m_samples.push_back(parse(answer));
			m_changed.notify_all();
		}
		m_changed.wait_for(lock, std::chrono::milliseconds(300), [this] { return m_stop; });
	}
}

std::vector<StatusSample> StatusWatch::samples() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_samples;
}

bool StatusWatch::waitFor(const std::function<bool(const StatusSample &)> &wanted, int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(m_mutex);
	size_t seen = 0;
	// seen lives outside the predicate, so each wake-up checks only samples added since the last
	// one. Stopping wakes the wait, but the && !m_stop still reports false then.
	return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
		for (; seen < m_samples.size(); ++seen)
			if (wanted(m_samples[seen]))
				return true;
		return m_stop;
	}) && !m_stop;
}

// -- EndToEnd

fs::path EndToEnd::s_media;
std::string EndToEnd::s_mediaError;

void EndToEnd::SetUpTestSuite()
{
	// The build folder's media, which ctest's sample_media test makes before the
	// first test that needs them; the script keeps what is there, so this is
	// cheap then, and makes them when a test is run by hand.
	const char *named = getenv("QUELT_SAMPLE_MEDIA");
	// A non-empty QUELT_SAMPLE_MEDIA overrides the folder built into the tests.
	s_media = named && *named ? named : QUELT_SAMPLE_MEDIA;
	ProcessResult made = runProcess({(testSourceDir() / "scripts/sample-media").string(), "--bad", s_media.string()}, 600);
	// A static suite set-up cannot fail a test, so the error is kept and each SetUp asserts on it.
	if (made.exitStatus != 0)
		s_mediaError = "scripts/sample-media failed: " + made.output;
	RealVlc::allowAccess(s_media.string());
}

void EndToEnd::TearDownTestSuite()
{
}

const char *EndToEnd::password()
{
	return vlcPassword;
}

fs::path EndToEnd::media()
{
	return s_media;
}

void EndToEnd::SetUp()
{
	ASSERT_EQ("", s_mediaError);
	std::string error;
	ASSERT_TRUE(m_box.create(error)) << error;

	if (realVlc())
	{
		if (!RealVlc::installed())
			GTEST_SKIP() << "VLC (cvlc) is not installed";
		m_vlc = std::make_unique<RealVlc>(vlcPassword);
		ASSERT_TRUE(m_vlc->start(error)) << error;
	}
	else
	{
		m_clip = recordedStream();
		ASSERT_GT(m_clip.size(), 100000u);
		m_double = std::make_unique<VlcDouble>();
		m_double->setBrowseTree(media().string());
		// Three times the recorded clip: about seven seconds, more than the
		// smallest pre-buffer, as VLC sends a short file.
		m_double->setStreamData(m_clip + m_clip + m_clip);
	}

	writeSettings(media(), vlcPassword);
}

void EndToEnd::TearDown()
{
	// The watch goes before the VLC: it holds a reference to *m_vlc and its thread keeps calling
	// get on it.
	m_watch.reset();
	m_vlc.reset();
	m_double.reset();
}

BoxSettings EndToEnd::settingsFor(const fs::path &startdir, const std::string &password) const
{
	// The plug-in learns which VLC it talks to from its answers; VLC 3 wants
	// an empty user name.
	BoxSettings settings;
	// Exactly one of m_vlc and m_double is set by SetUp; with neither, this would dereference a
	// null pointer.
	settings.webPort = m_vlc ? m_vlc->webPort() : m_double->webPort();
	settings.streamPort = m_vlc ? m_vlc->streamPort() : m_double->streamPort();
	settings.pass = password;
	settings.startdir = startdir.string();
	settings.stagedSetups = true;
	settings.bufferSize = 4;
	return settings;
}

void EndToEnd::writeSettings(const fs::path &startdir, const std::string &password, const std::string &cddrive)
{
	BoxSettings settings = settingsFor(startdir, password);
	settings.cddrive = cddrive;
	m_box.writeSettings(settings);
}

ProcessResult EndToEnd::runBox(const std::string &script, EngineWaits waits, int timeoutSeconds)
{
	return m_box.run(script, timeoutSeconds, waits);
}

void EndToEnd::watchVlc()
{
	if (m_vlc)
		m_watch = std::make_unique<StatusWatch>(*m_vlc);
}

std::vector<std::string> EndToEnd::playedFiles() const
{
	std::vector<std::string> files;
	auto add = [&](const std::string &file) {
		// Only changes are recorded: "a.avi", "a.avi", "b.avi" gives "a.avi", "b.avi", and empty
		// names are skipped.
		if (!file.empty() && (files.empty() || files.back() != file))
			files.push_back(file);
	};
	if (m_double)
	{
		for (const std::string &step : doubleSteps())
			if (step.compare(0, 8, "in_play ") == 0)
				add(step.substr(8));
	}
	else if (m_watch)
	{
		for (const StatusSample &sample : m_watch->samples())
			if (sample.state == "playing")
				add(sample.file);
	}
	return files;
}

std::vector<std::string> EndToEnd::doubleSteps() const
{
	std::vector<std::string> out;
	for (const eString &target : m_double->targets())
	{
		size_t command = target.find("command=");
		if (command != eString::npos)
		{
			std::string step = target.substr(command + 8);
			if (step.compare(0, 14, "in_play&input=") == 0)
			{
				// The input runs up to the encoded " :sout" option, or to the end if that is
				// absent. For example "in_play&input=%2Fmedia%2Fa.avi%20%3Asout..." decodes to
				// "/media/a.avi" and becomes "in_play a.avi".
				std::string input = percentDecoded(step.substr(14, step.find("%20%3Asout") - 14));
				step = "in_play " + fs::path(input).filename().string();
			}
			out.push_back(step);
		}
		else if (target.find("browse.xml") != eString::npos)
			out.push_back("browse");
	}
	return out;
}
