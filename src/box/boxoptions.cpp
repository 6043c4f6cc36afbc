/*
 * Turns the box's command line into BoxOptions fields and derives the plugin path from the root
 * when none is given.
 */
#include "box/boxoptions.h"

#include <cstring>

const char *BoxOptions::usage()
{
	return "usage: quelt-box --root DIR [--headless] [--keys FILE|-] [--snapshots DIR] [--plugin PATH]\n"
	       "                 [--log FILE] [--scale 1|2] [--sound-file FILE]\n";
}

bool BoxOptions::parse(int argc, char **argv, std::string &error)
{
	for (int i = 1; i < argc; ++i)
	{
		std::string a = argv[i];
		// Takes the next argument as the value; an option at the end of the line fails. A repeated
		// option keeps its last value.
		auto value = [&](std::string &out) {
			if (i + 1 >= argc)
			{
				error = a + " needs a value";
				return false;
			}
			out = argv[++i];
			return true;
		};
		if (a == "--root")
		{
			if (!value(root))
				return false;
		}
		else if (a == "--headless")
			headless = true;
		else if (a == "--keys")
		{
			if (!value(keys))
				return false;
		}
		else if (a == "--snapshots")
		{
			if (!value(snapshots))
				return false;
		}
		else if (a == "--plugin")
		{
			if (!value(plugin))
				return false;
		}
		else if (a == "--log")
		{
			if (!value(logFile))
				return false;
		}
		else if (a == "--sound-file")
		{
			if (!value(soundFile))
				return false;
		}
		else if (a == "--scale")
		{
			std::string s;
			if (!value(s))
				return false;
			if (s != "1" && s != "2")
			{
				error = "--scale takes 1 or 2";
				return false;
			}
			// Already checked to be "1" or "2", so this gives 1 or 2.
			scale = s[0] - '0';
		}
		else
		{
			error = "unknown option " + a;
			return false;
		}
	}
	if (root.empty())
	{
		error = "--root is required";
		return false;
	}
	return true;
}

std::string BoxOptions::pluginPath() const
{
	if (!plugin.empty())
		return plugin;
	std::string r = root;
	// Trailing slashes go, but a lone "/" stays: "/srv/box//" gives
	// "/srv/box/var/tuxbox/plugins/quelt.so".
	while (r.size() > 1 && r.back() == '/')
		r.pop_back();
	return r + "/var/tuxbox/plugins/quelt.so";
}
