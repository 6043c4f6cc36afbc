#ifndef PLUGIN_GLOBALSTATE_H
#define PLUGIN_GLOBALSTATE_H

#include <cstddef>
#include <functional>

// The plug-in's process-wide variables are plain globals, declared in the
// folder that owns them (plugin/mainwindowstate.h, plugin/seekstate.h,
// session/sessionstate.h, infobar/infostate.h, timerguard/guardstate.h). All of
// them live on the GUI thread.
//
// Each is defined once with QUELT_GLOBAL, which writes its initial value in one
// place: the definition also records that value, and resetPluginGlobals() puts
// every recorded variable back to it, as a fresh load of the plug-in would.
//
//   QUELT_GLOBAL(int, AUTOPLAY, 1);
//   QUELT_GLOBAL(eString, loadFile);
//   QUELT_GLOBAL_ARRAY(eString, send_parms, 10);

// Puts every variable defined with QUELT_GLOBAL back to its initial value. The
// widgets that some of them point to are not deleted here: the main window owns
// them.
void resetPluginGlobals();

namespace globalstate
{
void remember(std::function<void()> restore);

// Records the value its variable holds when it is constructed: defined right
// after the variable, in the same file, it sees the initial value.
template <class T> class Initial
{
public:
	explicit Initial(T &variable)
	{
		remember([&variable, initial = variable] { variable = initial; });
	}
};

template <class T, std::size_t N> class Initial<T[N]>
{
public:
	explicit Initial(T (&variable)[N])
	{
		remember([&variable] {
			for (T &element : variable)
				element = T{};
		});
	}
};
} // namespace globalstate

#define QUELT_GLOBAL(type, name, ...)                                                                                  \
	type name{__VA_ARGS__};                                                                                            \
	static const globalstate::Initial<type> name##Initial(name)

// An array whose elements all start value-initialised.
#define QUELT_GLOBAL_ARRAY(type, name, size)                                                                           \
	type name[size]{};                                                                                                 \
	static const globalstate::Initial<type[size]> name##Initial(name)

#endif
