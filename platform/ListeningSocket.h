// Whether a server listens on a socket, asked by connecting to it and
// closing the connection at once, before anything is written: a server
// that accepts it sees a client that left without a word.
#pragma once

#include <string>

namespace vako {

// A local (AF_UNIX) stream socket: the file at path, or the abstract name
// when abstract is set. A server whose queue of new connections is full
// listens too. Never waits for the server to accept.
bool LocalSocketListens(const std::string& name, bool abstract = false);

// A connection to the local (AF_UNIX) stream socket as LocalSocketListens
// names it, made and left open (blocking, closed on exec); -1 when the
// socket takes none.
int ConnectLocalSocket(const std::string& name, bool abstract = false);

// The TCP port of host (a name or a numeric address; an IPv6 address may
// stand in brackets), on any of its addresses. Waits for the connection
// as long as the system lets a connection be made.
bool TcpPortListens(std::string host, unsigned short port);

} // namespace vako
