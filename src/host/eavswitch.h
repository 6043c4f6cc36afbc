#ifndef HOST_EAVSWITCH_H
#define HOST_EAVSWITCH_H

#include <sigc++/sigc++.h>

// The receiver's audio/video switch: its volume runs from 0 (loudest) to 63
// (silent). Every change, muting included, is announced with (mute, volume).
// GUI thread only.
class eAVSwitch
{
public:
	static eAVSwitch *getInstance();

	enum { modeRelative = 0, modeAbsolute = 1 };
	// mode 0 adds value to the volume, mode 1 sets it; the result is kept in 0..63.
	void changeVolume(int mode, int value);
	void toggleMute();
	int getVolume() const { return volume; }
	bool getMute() const { return mute; }

	sigc::signal<void(int mute, int volume)> volumeChanged;

	// Read directly by the plug-in, as on the receiver.
	int volume = 10;
	bool mute = false;

	// The shape of the television the receiver feeds, as the receiver's video
	// settings have it: its 720x576 picture is shown at 4:3 or at 16:9. Set by
	// the host when it starts (the box: the configuration key
	// /elitedvb/video/aspect, 0 for 4:3, the default, 1 for 16:9).
	enum class Aspect
	{
		fourThree,
		sixteenNine,
	};
	Aspect aspect = Aspect::fourThree;
};

#endif
