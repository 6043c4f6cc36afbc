#include "plugin/globalstate.h"

#include <vector>

namespace
{
// Filled during static initialisation, from every file that defines globals;
// a function-local static so that it exists before the first of them.
std::vector<std::function<void()>> &restorers()
{
	static std::vector<std::function<void()>> list;
	return list;
}
} // namespace

void globalstate::remember(std::function<void()> restore)
{
	restorers().push_back(std::move(restore));
}

void resetPluginGlobals()
{
	for (const auto &restore : restorers())
		restore();
}
