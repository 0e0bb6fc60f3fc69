// The one way the game opens an address: http, https and mailto only (tav::IsOpenableAddress),
// handed to the platform, never to a shell. A refused address is logged as an error. Also the
// filters that make outside texts (remote values, addresses) fit for a log line or for the screen.
#pragma once
#include <string>

#include "platform/Platform.h"

// What an address is opened for: any address the system opens (store pages, mail), or a web page
// only (the online game, which a mail program cannot play).
enum class AddressUse { WebOrMail, Web };

// True when OpenExternalAddress would hand the address to the system for that use. The online-game
// button is shown only for an address that passes this check.
bool WouldOpen(const std::string& address, AddressUse use = AddressUse::WebOrMail);
bool OpenExternalAddress(tav::Platform& platform, const std::string& address,
                         AddressUse use = AddressUse::WebOrMail);
// A text fit for one log line: C0 and C1 control characters and bytes that are not UTF-8 written as
// escapes (a terminal acts on them), cut at maxLength bytes, never inside a character.
std::string LogSafe(const std::string& text, size_t maxLength = 200);
// A text fit for a label: line breaks kept (a CR LF pair or a lone CR becomes one), tabs as spaces,
// every other control character, NUL included, and bytes that are not UTF-8 left out, so nothing
// draws as a box and nothing after a NUL is lost.
std::string ScreenSafe(const std::string& text);
