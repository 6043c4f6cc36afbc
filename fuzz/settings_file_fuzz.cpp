// The settings file /var/tuxbox/config/quelt.xml as the settings store reads it,
// for the server set the configuration store names: the active set, its
// dialect and ports, and the transcoding setups looked up by file type.

#include <cstdint>

#include "config/configkeys.h"
#include "config/equeltconfig.h"
#include "engine/engine.h"
#include "host/econfig.h"
#include "support/fuzzhost.h"
#include "vlc/vlcdialect.h"

namespace
{
void checkSetup(eQUELTConfig &settings, const char *category, const eString &ext)
{
	videoTypeParms_stream setup = settings.getVideoParms(category, ext);
	FUZZ_CHECK(setup.ext == ext.upper(), "a setup is found for its extension in any case");
	if (setup.name == "default")
		return;
	FUZZ_CHECK(setup.name == category, "a setup serves its own category");
	FUZZ_CHECK(!setup.videorate.empty() && !setup.videocodec.empty() && !setup.videosize.empty() &&
			!setup.audiorate.empty() && !setup.fps.empty(),
		"a setup that was taken has what a transcoding needs");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzzhost::setUp();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzzhost::writeFile(eQUELTConfig::settingsFile, data, size);
	// The set the store names: one of the four, or a number that names none,
	// chosen by the input's length, so that each file is read once and the
	// fuzzer still meets every set.
	const int sets[] = {1, 2, 3, 4, 0, 5, -1};
	const int activeSet = sets[size % (sizeof(sets) / sizeof(sets[0]))];
	{
		eConfig::getInstance()->setKey(configkey::checkset, activeSet);
		eQUELTConfig settings;
		bool found = settings.load();
		serverConfig_stream server = settings.getServerConfig();
		FUZZ_CHECK(found == (server.missingSet == 0), "a set is found exactly when none is missing");
		FUZZ_CHECK(!found || !server.ip.empty(), "a set found has an address");
		FUZZ_CHECK(found || server.missingSet == -1 || server.missingSet == activeSet,
			"a missing set is the one asked for, or none");
		if (activeSet < 1 || activeSet > 4)
			FUZZ_CHECK(server.ip.empty() && server.api.empty(), "only set1..set4 name a server");

		int webPort = portNumber_stream(server.webifPort), streamPort = portNumber_stream(server.streamPort);
		FUZZ_CHECK(webPort >= 0 && webPort <= 65535 && streamPort >= 0 && streamPort <= 65535,
			"ports are TCP ports or none");
		const VlcDialect *named = vlcDialectNamed(server.api);
		FUZZ_CHECK(!named || eString(named->name()) == server.api, "the api attribute names its dialect");
		eString credentials = vlcCredentials(vlcServerOf(server));
		FUZZ_CHECK(credentials.empty() == server.pass.empty(), "credentials go with a password");

		for (const char *ext : {"avi", "MPG", "mp3", "ts", "NONE", ""})
		{
			checkSetup(settings, "File", ext);
			checkSetup(settings, "DVD", ext);
			checkSetup(settings, "VCD", ext);
		}
	}
	return 0;
}
