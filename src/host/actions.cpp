/*
 * Maps remote-control keys to named actions and routes each key press to the widget that takes
 * keys. Three global action maps (cursor, shortcut, list) are built as statics, and each binds
 * keys to its own eAction members. Widgets tell these actions apart by address. KeyQueue collects
 * keys from any thread and hands them one at a time to KeyRouter::deliver from the main loop's
 * idle hook. deliver sends volume keys to a stored handler, and every other key first to the key
 * target, then to its focused child, then to focus movement.
 */
#include "host/actions.h"

#include <cstring>

#include "host/ewidget.h"
#include "host/log.h"

namespace
{
// A key paired with one of its script spellings; both tables below use it.
struct KeyName
{
	RcKey key;
	const char *name;
};

// Canonical spellings, one entry per key; rcKeyName searches only this table, so an alias is never
// returned as a key's name.
const KeyName keyNames[] = {
	{RcKey::ok, "ok"}, {RcKey::exit, "exit"}, {RcKey::help, "help"},
	{RcKey::up, "up"}, {RcKey::down, "down"}, {RcKey::left, "left"}, {RcKey::right, "right"},
	{RcKey::red, "red"}, {RcKey::green, "green"}, {RcKey::yellow, "yellow"}, {RcKey::blue, "blue"},
	{RcKey::digit0, "0"}, {RcKey::digit1, "1"}, {RcKey::digit2, "2"}, {RcKey::digit3, "3"},
	{RcKey::digit4, "4"}, {RcKey::digit5, "5"}, {RcKey::digit6, "6"}, {RcKey::digit7, "7"},
	{RcKey::digit8, "8"}, {RcKey::digit9, "9"},
	{RcKey::volumeUp, "volup"}, {RcKey::volumeDown, "voldown"}, {RcKey::mute, "mute"},
	{RcKey::audio, "audio"}, {RcKey::text, "text"},
};

// Other spellings a key script may use.
const KeyName keyAliases[] = {
	{RcKey::exit, "cancel"}, {RcKey::exit, "back"}, {RcKey::volumeUp, "volumeup"},
	{RcKey::volumeDown, "volumedown"}, {RcKey::volumeUp, "vol+"}, {RcKey::volumeDown, "vol-"},
};

// The exported i_ pointers below hold these objects' fixed addresses, which is what lets a widget
// test event.action == &i_cursorActions->ok.
cursorActions g_cursorActions;
shortcutActions g_shortcutActions;
listActions g_listActions;

// A function-local static, so the handler exists before anyone sets or reads it; while it is
// empty, deliver still swallows volume keys.
std::function<void(RcKey)> &volumeHandler()
{
	static std::function<void(RcKey)> handler;
	return handler;
}

// Empty until setExitPoll is called; exitPending then reports false.
std::function<bool()> &exitPoll()
{
	static std::function<bool()> poll;
	return poll;
}

bool isVolumeKey(RcKey key)
{
	return key == RcKey::volumeUp || key == RcKey::volumeDown || key == RcKey::mute;
}
} // namespace

cursorActions *const i_cursorActions = &g_cursorActions;
shortcutActions *const i_shortcutActions = &g_shortcutActions;
listActions *const i_listActions = &g_listActions;

// Linear search of the canonical table; a key with no entry gives "?".
const char *rcKeyName(RcKey key)
{
	for (const KeyName &k : keyNames)
		if (k.key == key)
			return k.name;
	return "?";
}

// The match ignores case: the name is lowered once and compared with the canonical names first,
// then the aliases. So "Back" yields exit and "VOL+" yields volumeUp. On false, key is left
// untouched.
bool parseRcKey(const eString &name, RcKey &key)
{
	eString lower = name.lower();
	for (const KeyName &k : keyNames)
		if (lower == k.name)
		{
			key = k.key;
			return true;
		}
	for (const KeyName &k : keyAliases)
		if (lower == k.name)
		{
			key = k.key;
			return true;
		}
	return false;
}

// The action adds itself to its map here. The structs below declare map first, so it is built
// before the actions that register in it, and each map's action list follows member order.
eAction::eAction(eActionMap &map, const char *identifier, const char *description)
	: m_map(&map), m_identifier(identifier), m_description(description)
{
	map.add(this);
}

eActionMap::eActionMap(const char *identifier, const char *description)
	: m_identifier(identifier), m_description(description)
{
}

// strcmp comparison; returns the first action added under that identifier, or null.
eAction *eActionMap::findAction(const char *identifier) const
{
	for (eAction *a : m_actions)
		if (!std::strcmp(a->getIdentifier(), identifier))
			return a;
	return nullptr;
}

// A shared empty vector stands in for an unbound key, so callers can always iterate the returned
// reference.
const std::vector<eAction *> &eActionMap::actionsFor(RcKey key) const
{
	static const std::vector<eAction *> none;
	auto it = m_bindings.find(key);
	return it == m_bindings.end() ? none : it->second;
}

cursorActions::cursorActions()
	: map("cursor", "cursor keys"), up(map, "up", "up"), down(map, "down", "down"), left(map, "left", "left"),
	  right(map, "right", "right"), ok(map, "ok", "ok"), cancel(map, "cancel", "cancel"), help(map, "help", "help")
{
	map.bindKey(RcKey::up, &up);
	map.bindKey(RcKey::down, &down);
	map.bindKey(RcKey::left, &left);
	map.bindKey(RcKey::right, &right);
	map.bindKey(RcKey::ok, &ok);
	// Exit is bound to the action named cancel, so a script's "exit", "cancel" and "back" all
	// reach it.
	map.bindKey(RcKey::exit, &cancel);
	map.bindKey(RcKey::help, &help);
}

shortcutActions::shortcutActions()
	: map("shortcut", "shortcut keys"), red(map, "red", "red"), green(map, "green", "green"),
	  yellow(map, "yellow", "yellow"), blue(map, "blue", "blue"), audio(map, "audio", "audio track"),
	  text(map, "text", "text"), number0(map, "0", "0"), number1(map, "1", "1"),
	  number2(map, "2", "2"), number3(map, "3", "3"), number4(map, "4", "4"), number5(map, "5", "5"),
	  number6(map, "6", "6"), number7(map, "7", "7"), number8(map, "8", "8"), number9(map, "9", "9")
{
	map.bindKey(RcKey::red, &red);
	map.bindKey(RcKey::green, &green);
	map.bindKey(RcKey::yellow, &yellow);
	map.bindKey(RcKey::blue, &blue);
	map.bindKey(RcKey::audio, &audio);
	map.bindKey(RcKey::text, &text);
	// This relies on digit0..digit9 being consecutive in RcKey: d = 3 gives RcKey(int(digit0) +
	// 3), which is digit3, bound to number3.
	for (int d = 0; d <= 9; ++d)
		map.bindKey(RcKey(int(RcKey::digit0) + d), number(d));
}

// Indexes a table of the ten members: number(7) returns &number7, and number(10) or number(-1)
// gives null.
eAction *shortcutActions::number(int digit)
{
	eAction *digits[] = {&number0, &number1, &number2, &number3, &number4,
		&number5, &number6, &number7, &number8, &number9};
	return digit >= 0 && digit <= 9 ? digits[digit] : nullptr;
}

// The reverse of number(), by address, so only this instance's members match; any other action,
// null included, gives -1.
int shortcutActions::digitOf(const eAction *action) const
{
	const eAction *digits[] = {&number0, &number1, &number2, &number3, &number4,
		&number5, &number6, &number7, &number8, &number9};
	for (int d = 0; d <= 9; ++d)
		if (digits[d] == action)
			return d;
	return -1;
}

// Left and right are also bound in the cursor map, so a widget holding both maps receives both
// actions for one key, in the order its maps were added.
listActions::listActions() : map("list", "list keys"), pageup(map, "pageup", "page up"), pagedown(map, "pagedown", "page down")
{
	map.bindKey(RcKey::left, &pageup);
	map.bindKey(RcKey::right, &pagedown);
}

void KeyRouter::setVolumeHandler(std::function<void(RcKey)> handler)
{
	volumeHandler() = std::move(handler);
}

bool KeyRouter::exitPending()
{
	// An empty std::function would throw if called, so the poll is tested before it is invoked.
	return exitPoll() && exitPoll()();
}

void KeyRouter::setExitPoll(std::function<bool()> poll)
{
	exitPoll() = std::move(poll);
}

// Offers every action the key means in each of the widget's maps as an evtAction event, stopping
// at the first handler that returns nonzero. The life token is taken before any handler runs. If a
// handler destroys the widget, the loop stops without touching it again, and the key counts as
// used.
int KeyRouter::dispatch(eWidget *widget, RcKey key)
{
	std::weak_ptr<char> alive = widget->lifeToken();
	// Copy the maps: a handler may add or remove maps while it runs.
	std::vector<eActionMap *> maps = widget->getActionMaps();
	for (eActionMap *map : maps)
		for (eAction *action : map->actionsFor(key))
		{
			if (widget->eventHandler(eWidgetEvent(eWidgetEvent::evtAction, action)))
				return 1;
			// A handler that ended its widget has used the key.
			if (alive.expired())
				return 1;
		}
	return 0;
}

int KeyRouter::deliver(RcKey key)
{
	// Volume keys count as used even with no handler set, so they never fall through to a widget.
	if (isVolumeKey(key))
	{
		if (volumeHandler())
			volumeHandler()(key);
		return 1;
	}
	eWidget *target = eWidget::keyTarget();
	if (!target)
	{
		eDebug("[host] key %s: no window takes keys", rcKeyName(key));
		return 0;
	}
	// This token spans both dispatch calls, so a focused child's handler that ends the target also
	// stops the route here.
	std::weak_ptr<char> alive = target->lifeToken();
	if (dispatch(target, key) || alive.expired())
		return 1;
	eWidget *focus = target->getFocus();
	// The focused child gets a turn only when it differs from the target and is shown on screen,
	// so a hidden focus never consumes keys.
	if (focus && focus != target && focus->isVisibleOnScreen() && dispatch(focus, key))
		return 1;
	if (alive.expired())
		return 1;
	// Fallback focus move: down steps forward and up steps back. With fewer than two widgets in
	// the chain, the key stays unused and 0 is returned.
	if ((key == RcKey::up || key == RcKey::down) && target->getFocusChain().size() > 1)
	{
		target->focusNext(key == RcKey::down ? 1 : -1);
		return 1;
	}
	return 0;
}

KeyQueue::KeyQueue(eMainloop *loop) : m_loop(loop)
{
	// The hook captures this, and the destructor removes it. Without a loop, pushed keys are only
	// stored.
	if (m_loop)
		m_hook = m_loop->addIdleHook([this] { return deliverOne(); });
}

KeyQueue::~KeyQueue()
{
	if (m_loop)
		m_loop->removeIdleHook(m_hook);
}

void KeyQueue::push(RcKey key)
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_keys.push_back(key);
	}
	// A loop blocked in poll asks its idle hooks only after it wakes.
	if (m_loop && !m_loop->isLoopThread())
		m_loop->post([] {});
}

// Each key is pushed, and locked, on its own, in list order, so a key from another thread may land
// between them.
void KeyQueue::push(std::initializer_list<RcKey> keys)
{
	for (RcKey k : keys)
		push(k);
}

// A snapshot; another thread may push, or the loop may take a key, right after it is read.
size_t KeyQueue::pending() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_keys.size();
}

// Drops the waiting keys without delivering them; the delivered count is not reset.
void KeyQueue::clear()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_keys.clear();
}

int KeyQueue::deliveredCount() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_delivered;
}

// Takes at most one key per call and returns false when none is waiting. The count rises when the
// key is taken, before delivery, so it includes keys that nothing used.
bool KeyQueue::deliverOne()
{
	RcKey key;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (m_keys.empty())
			return false;
		key = m_keys.front();
		m_keys.pop_front();
		++m_delivered;
	}
	// Delivered without the lock: the key may start a modal run whose nested loop
	// asks this queue for the next key.
	KeyRouter::deliver(key);
	return true;
}
