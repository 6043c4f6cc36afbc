#include "box/boxservices.h"

#include <sys/stat.h>

#include <cstring>

#include "host/eavswitch.h"
#include "host/econfig.h"
#include "host/eservice.h"
#include "host/eskin.h"
#include "host/etimermanager.h"
#include "host/log.h"
#include "host/paths.h"
#include "host/regularfile.h"

const char *BoxServices::defaultSkin = "/share/tuxbox/enigma/skins/default.xml";
const char *BoxServices::liveServiceName = "Test card";
const char *BoxServices::tvAspectKey = "/elitedvb/video/aspect";

BoxServices::BoxServices() = default;

BoxServices::~BoxServices()
{
	stop();
}

int BoxServices::countTimerEntries(const std::string &timerListPath)
{
	ReadFile file = openRegularFile(timerListPath.c_str());
	if (!file)
		return 0;
	int count = 0;
	char line[4096];
	// A line longer than the buffer comes in pieces; a marker cut between two
	// of them is not counted, as no real timer list has such lines.
	while (fgets(line, sizeof(line), file.get()))
		if (std::strstr(line, "#TIME_BEGIN"))
			++count;
	return count;
}

bool BoxServices::start(const std::string &root, std::string &error)
{
	struct stat st;
	if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
	{
		error = "box root " + root + " is not a folder";
		return false;
	}
	hostpaths::setRoot(root);

	eConfig *config = eConfig::getInstance();
	config->open(eConfig::defaultFile());

	// The television's shape, as the receiver's video settings keep it.
	int aspect = 0;
	if (config->getKey(tvAspectKey, aspect) == 0)
		eAVSwitch::getInstance()->aspect = aspect == 1 ? eAVSwitch::Aspect::sixteenNine : eAVSwitch::Aspect::fourThree;

	eString skinPath = defaultSkin;
	eString configured;
	if (config->getKey("/ezap/ui/skin", configured) == 0 && !configured.empty())
		skinPath = configured;
	m_skin = std::make_unique<eSkin>();
	if (m_skin->load(skinPath.c_str()) != 0)
		eWarning("[box] running without a skin: %s could not be loaded", skinPath.c_str());
	m_skin->makeActive();

	// The receiver keeps its timer list on disk; count it afresh at each question,
	// so a test or a person can add a timer while the plug-in runs.
	std::string timerList = hostPath("/var/tuxbox/config/enigma/timer.epl");
	eTimerManager::getInstance()->setCounter([timerList] { return countTimerEntries(timerList); });

	eServiceReference live;
	live.type = 1;
	live.data[0] = 1;
	live.descr = liveServiceName;
	eServiceInterface::getInstance()->play(live);

	m_started = true;
	return true;
}

void BoxServices::stop()
{
	if (!m_started)
		return;
	m_started = false;
	eConfig::getInstance()->flush();
	eTimerManager::getInstance()->setCounter(nullptr);
	if (eSkin::getActive() == m_skin.get())
		eSkin::setActive(nullptr);
}
