/*
 * Checks the eConfig key store. String and int keys are written, flushed and read back after a
 * reopen, and keys that are refused or absent leave the caller's variable as it was. A flush
 * killed halfway leaves the old file whole, and damaged or binary files load what they can and
 * give a bounded number of warnings. The singleton keeps its file under the host root, and a
 * second thread may read while the main thread writes. Each test works in its own temporary
 * directory from TempDir. LogCapture gathers host log lines into a vector while it lives, so a
 * test creates it just before the calls whose warnings it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "host/econfig.h"
#include "host/log.h"
#include "host/paths.h"

namespace
{
// Gives each test a fresh directory under $TMPDIR, or /tmp when that is unset, and removes it with
// everything in it on destruction.
class TempDir
{
public:
	TempDir()
	{
		std::string tmpl = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/config_test.XXXXXX";
		// mkdtemp rewrites the trailing XXXXXX in place, which is why it gets tmpl's writable
		// buffer through data().
		m_path = mkdtemp(tmpl.data());
	}
	~TempDir() { std::filesystem::remove_all(m_path); }
	const std::string &path() const { return m_path; }

private:
	std::string m_path;
};

// Reads the whole file in binary mode, so the before-and-after comparison of the store sees every
// byte exactly.
std::string readFile(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

void writeFile(const std::string &path, const std::string &text)
{
	std::ofstream(path, std::ios::binary) << text;
}

// Collects the log lines written while it lives.
class LogCapture
{
public:
	// Passing this as the user pointer lets the static sink find the vector; the destructor sets
	// no sink, so nothing is appended to the object once it is gone.
	LogCapture() { hostlog::setSink(&LogCapture::sink, this); }
	~LogCapture() { hostlog::setSink(nullptr, nullptr); }
	std::vector<std::string> lines;

private:
	static void sink(const char *line, void *user) { static_cast<LogCapture *>(user)->lines.push_back(line); }
};

class ConfigTest : public ::testing::Test
{
protected:
	TempDir dir;
	// This does not make the enigma subdirectory. Tests that write the file themselves create it
	// first with mkdir, and the others rely on open and flush succeeding without it.
	std::string file = dir.path() + "/enigma/config";
};

TEST_F(ConfigTest, KeysSurviveAReopen)
{
	// The explicit length 12 keeps the embedded NUL and the bytes after it; without it the literal
	// would end at the NUL.
	const std::string binary("nul\0\x01\xE4\xFF\x7F end", 12);
	// Keys and values with spaces, newlines, percent signs, an empty value and raw bytes must all
	// come back unchanged after the file is written and read again.
	const std::vector<std::pair<std::string, std::string>> strings = {
		{"/enigma/plugins/quelt/lastPath", "/home/user/My Videos/"},
		{"/empty", ""},
		{"/percent", "%41%%"},
		{"/lines", "one\ntwo\r\nthree\t"},
		{"/bytes", binary},
		{"/key with spaces\n", "v"},
	};
	const std::vector<std::pair<std::string, int>> ints = {
		{"/enigma/plugins/quelt/checkset", 2}, {"/zero", 0}, {"/neg", -17}, {"/min", INT_MIN}, {"/max", INT_MAX}};
	{
		// The inner scope destroys this store before the second one opens the same file, so what
		// is read back comes from disk.
		eConfig store;
		ASSERT_EQ(store.open(file), 0);
		for (const auto &[key, value] : strings)
			ASSERT_EQ(store.setKey(key.c_str(), eString(value)), 0);
		for (const auto &[key, value] : ints)
			ASSERT_EQ(store.setKey(key.c_str(), value), 0);
		store.setKey("/replaced", 5);
		// Text stored under a key that held an int replaces it, and the reopened store has it only
		// as text.
		store.setKey("/replaced", "now text");
		store.setKey("/deleted", 1);
		EXPECT_EQ(store.delKey("/deleted"), 0);
		// The key is already gone, so a second delete fails.
		EXPECT_NE(store.delKey("/deleted"), 0);
		ASSERT_EQ(store.flush(), 0);
	}
	eConfig store;
	ASSERT_EQ(store.open(file), 0);
	for (const auto &[key, value] : strings)
	{
		eString got;
		ASSERT_EQ(store.getKey(key.c_str(), got), 0) << key;
		EXPECT_EQ(got, value) << key;
	}
	for (const auto &[key, value] : ints)
	{
		// 12345 is a marker that only a successful getKey may overwrite.
		int got = 12345;
		ASSERT_EQ(store.getKey(key.c_str(), got), 0) << key;
		EXPECT_EQ(got, value) << key;
	}
	eString replaced;
	EXPECT_EQ(store.getKey("/replaced", replaced), 0);
	EXPECT_EQ(replaced, "now text");
	int deleted = 99;
	EXPECT_NE(store.getKey("/deleted", deleted), 0);
	EXPECT_EQ(deleted, 99);
	// A successful flush leaves no file + ".new" behind; the crash test below shows that name is
	// where the new store is written first.
	EXPECT_FALSE(access((file + ".new").c_str(), F_OK) == 0) << "no temporary file is left behind";
}

TEST_F(ConfigTest, AbsentOrOtherTypeKeysLeaveTheValue)
{
	eConfig store;
	ASSERT_EQ(store.open(file), 0);
	store.setKey("/int", 7);
	store.setKey("/text", "seven");

	// "/in" is a prefix of "/int" and "/int/x" extends it, so neither may match the stored key in
	// part. "/text" holds a string, so an int read of it fails too.
	for (const char *key : {"/absent", "/text", "/in", "/int/x", ""})
	{
		int value = -4;
		EXPECT_NE(store.getKey(key, value), 0) << key;
		EXPECT_EQ(value, -4) << key;
	}
	for (const char *key : {"/absent", "/int"})
	{
		eString text("keep");
		EXPECT_NE(store.getKey(key, text), 0) << key;
		EXPECT_EQ(text, "keep") << key;
		// On failure the char* overload leaves the pointer null, so there is nothing to free.
		char *raw = nullptr;
		EXPECT_NE(store.getKey(key, raw), 0) << key;
		EXPECT_EQ(raw, nullptr) << key;
	}

	char *raw = nullptr;
	ASSERT_EQ(store.getKey("/text", raw), 0);
	ASSERT_NE(raw, nullptr);
	EXPECT_STREQ(raw, "seven");
	// A successful char* read hands over memory that the caller releases with std::free.
	std::free(raw);
}

// The file names a key by at least one byte: a key it could not hold back is
// refused, not stored to be lost at the next load.
TEST_F(ConfigTest, AnEmptyOrNullKeyIsRefused)
{
	{
		eConfig store;
		ASSERT_EQ(store.open(file), 0);
		EXPECT_NE(store.setKey("", eString("value")), 0);
		EXPECT_NE(store.setKey("", 5), 0);
		EXPECT_NE(store.setKey("", "text"), 0);
		EXPECT_NE(store.setKey(nullptr, 5), 0);
		ASSERT_EQ(store.setKey("/kept", 1), 0);
		ASSERT_EQ(store.flush(), 0);
	}
	// Installed only now, after the writes, so it sees just what loading the file reports.
	LogCapture log;
	eConfig store;
	ASSERT_EQ(store.open(file), 0);
	EXPECT_TRUE(log.lines.empty()) << "the store wrote no line it cannot read";
	eString text;
	EXPECT_NE(store.getKey("", text), 0);
	int kept = 0;
	EXPECT_EQ(store.getKey("/kept", kept), 0);
	EXPECT_EQ(kept, 1);
}

TEST_F(ConfigTest, CrashDuringFlushKeepsTheOldStore)
{
	{
		eConfig store;
		ASSERT_EQ(store.open(file), 0);
		store.setKey("/kept", 1);
		store.setKey("/text", "old");
		ASSERT_EQ(store.flush(), 0);
	}
	const std::string before = readFile(file);

	// The child dies by SIGXFSZ halfway through writing the new store: the file
	// size limit stops it in the middle of its write, as a power cut would.
	pid_t child = fork();
	// The child does the flush that dies, so the test process survives to inspect the files it
	// leaves.
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		eConfig store;
		store.open(file);
		store.setKey("/text", eString(200000, 'n'));
		store.setKey("/kept", 2);
		// With SIGXFSZ at its default action, the write past the limit kills the process even if
		// the signal had been ignored.
		signal(SIGXFSZ, SIG_DFL);
		// Soft and hard limits are both 4096 bytes. The 200000-byte value makes the new store far
		// larger than that, so the write stops at exactly 4096 bytes.
		struct rlimit limit = {4096, 4096};
		setrlimit(RLIMIT_FSIZE, &limit);
		store.flush();
		// _exit skips the test framework's exit handling in the child. Reaching it means the flush
		// was not killed, which the parent then reports.
		_exit(0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFSIGNALED(status)) << "the child was meant to die in the middle of its flush";
	EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

	struct stat st;
	// The half-written file is file + ".new", while the store itself still equals the bytes read
	// before the fork.
	ASSERT_EQ(stat((file + ".new").c_str(), &st), 0) << "the half-written store stays as a stray file";
	EXPECT_EQ(st.st_size, 4096);
	EXPECT_EQ(readFile(file), before);

	eConfig store;
	ASSERT_EQ(store.open(file), 0);
	int kept = 0;
	eString text;
	EXPECT_EQ(store.getKey("/kept", kept), 0);
	EXPECT_EQ(kept, 1);
	EXPECT_EQ(store.getKey("/text", text), 0);
	EXPECT_EQ(text, "old");

	// The next flush writes over the stray file and replaces the store.
	store.setKey("/kept", 3);
	// This flush succeeds although the stray .new file from the killed child is still there.
	ASSERT_EQ(store.flush(), 0);
	eConfig reopened;
	reopened.open(file);
	EXPECT_EQ(reopened.getKey("/kept", kept), 0);
	EXPECT_EQ(kept, 3);
}

TEST_F(ConfigTest, DamagedFileLoadsEverySoundLine)
{
	// The store's directory has to exist first, because writeFile here does not create it.
	mkdir((dir.path() + "/enigma").c_str(), 0755);
	writeFile(file,
		"# configuration store\n"
		"i /a 1\n"
		"x /bad-type 1\n"     // line 3
		"i /not-a-number 1x\n" // line 4
		"s /b hello%20world\n"
		"s /broken %4\n"       // line 6
		"i /too-big 99999999999\n" // line 7
		"\n"
		"s /raw with space\n"  // line 9: an unescaped space inside the value
		"i /c -3\n"
		"i /truncated 12");    // line 11, cut off before its newline
	// Captures from before open, since the warnings come from loading.
	LogCapture log;
	eConfig store;
	ASSERT_EQ(store.open(file), 0);

	int a = 0, c = 0, other = 77;
	eString b;
	EXPECT_EQ(store.getKey("/a", a), 0);
	EXPECT_EQ(a, 1);
	EXPECT_EQ(store.getKey("/b", b), 0);
	EXPECT_EQ(b, "hello world");
	EXPECT_EQ(store.getKey("/c", c), 0);
	EXPECT_EQ(c, -3);
	// Each damaged line is dropped whole, so none of these keys exist and other keeps 77.
	for (const char *key : {"/bad-type", "/not-a-number", "/broken", "/too-big", "/raw", "/truncated"})
		EXPECT_NE(store.getKey(key, other), 0) << key;
	EXPECT_EQ(other, 77);

	std::vector<std::string> warnings;
	// Only lines naming the file count; other log output is ignored.
	for (const std::string &line : log.lines)
		if (line.find(file) != std::string::npos)
			warnings.push_back(line);
	ASSERT_EQ(warnings.size(), 6u);
	// The first few are named one by one; the rest are counted.
	for (int lineNo : {3, 4, 6, 7, 9})
	{
		std::string where = file + ":" + std::to_string(lineNo) + ":";
		EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string &w) { return w.find(where) != std::string::npos; }))
			<< "no warning names " << where;
	}
	EXPECT_NE(warnings.back().find("1 more"), std::string::npos) << warnings.back();
}

TEST_F(ConfigTest, BinaryGarbageNeitherCrashesNorLoads)
{
	mkdir((dir.path() + "/enigma").c_str(), 0755);
	std::string garbage;
	// i * 131 + 7 taken mod 256 steps through all 256 byte values every 256 bytes, since 131 is
	// odd, so the file mixes zeros, newlines and high bytes.
	for (int i = 0; i < 5000; ++i)
		garbage += char((i * 131 + 7) & 0xFF);
	writeFile(file, garbage);
	LogCapture log;
	eConfig store;
	EXPECT_EQ(store.open(file), 0);
	int value = 5;
	EXPECT_NE(store.getKey("/a", value), 0);
	// However many lines are unreadable, the five named warnings and one summary bound the output
	// to six lines.
	EXPECT_LE(log.lines.size(), 6u);
}

TEST_F(ConfigTest, TheReceiversStoreLivesUnderTheBoxRoot)
{
	// Points receiver paths at the temporary directory, so the singleton's file is found under it.
	hostpaths::setRoot(dir.path());
	eConfig *store = eConfig::getInstance();
	EXPECT_EQ(store->setKey("/ezap/ui/skin", "default"), 0);
	EXPECT_EQ(store->file(), dir.path() + "/var/tuxbox/config/enigma/config");
	// close writes the changed key to disk, and the file is then searched for the key and its
	// value on one line.
	EXPECT_EQ(store->close(), 0) << "closing writes what was changed";
	EXPECT_NE(readFile(dir.path() + "/var/tuxbox/config/enigma/config").find("/ezap/ui/skin default"), std::string::npos);

	eString skin;
	// After close, the singleton opens its file again on the next getKey.
	EXPECT_EQ(eConfig::getInstance()->getKey("/ezap/ui/skin", skin), 0) << "the next use opens the file again";
	EXPECT_EQ(skin, "default");
	eConfig::getInstance()->close();
	// Closes the singleton and resets the root, so later tests see neither the temporary root nor
	// an open file under it.
	hostpaths::setRoot("/");
}

TEST_F(ConfigTest, WorkersMayReadWhileTheGuiWrites)
{
	eConfig store;
	ASSERT_EQ(store.open(file), 0);
	store.setKey("/enigma/plugins/quelt/buffersize", 4);
	// The reader checks 2000 times that the key exists and never holds less than 4. Meanwhile the
	// main thread writes 4 + i % 20, that is values 4 to 23, to the same key.
	std::thread reader([&] {
		for (int i = 0; i < 2000; ++i)
		{
			int value = 0;
			ASSERT_EQ(store.getKey("/enigma/plugins/quelt/buffersize", value), 0);
			ASSERT_GE(value, 4);
		}
	});
	for (int i = 0; i < 2000; ++i)
		store.setKey("/enigma/plugins/quelt/buffersize", 4 + i % 20);
	// This flush may run while the reader is still reading.
	store.flush();
	reader.join();
}
} // namespace
