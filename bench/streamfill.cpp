#include "streamfill.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
// The kernel's TCP states (include/net/tcp_states.h) that a connection with
// stream bytes may be in: open, and closed by the sender with bytes unread.
constexpr unsigned tcpEstablished = 1;
constexpr unsigned tcpCloseWait = 8;
// The kernel answers at once; this only bounds a wait that should not happen.
constexpr int answerMs = 1000;

// The bytes the process has passed to write(), every thread so far included.
unsigned long long writtenBytes(pid_t pid)
{
	std::ifstream in("/proc/" + std::to_string(pid) + "/io");
	std::string key;
	unsigned long long value = 0;
	while (in >> key >> value)
		if (key == "wchar:")
			return value;
	return 0;
}

// Adds what the kernel says of every TCP connection to port on this machine
// (IPv4) to sample.
void addConnections(int port, FillSample &sample)
{
	int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
	if (fd < 0)
		return;
	struct
	{
		nlmsghdr head;
		inet_diag_req_v2 body;
	} request{};
	request.head.nlmsg_len = sizeof(request);
	request.head.nlmsg_type = SOCK_DIAG_BY_FAMILY;
	request.head.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
	request.body.sdiag_family = AF_INET;
	request.body.sdiag_protocol = IPPROTO_TCP;
	request.body.idiag_states = (1u << tcpEstablished) | (1u << tcpCloseWait);
	request.body.idiag_ext = 1 << (INET_DIAG_INFO - 1);
	if (send(fd, &request, sizeof(request), 0) != ssize_t(sizeof(request)))
	{
		close(fd);
		return;
	}
	alignas(nlmsghdr) char buffer[65536];
	for (bool done = false; !done;)
	{
		pollfd p{fd, POLLIN, 0};
		if (poll(&p, 1, answerMs) <= 0)
			break;
		ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
		if (n <= 0)
			break;
		int left = int(n);
		for (nlmsghdr *head = reinterpret_cast<nlmsghdr *>(buffer); NLMSG_OK(head, left);
			 head = NLMSG_NEXT(head, left))
		{
			if (head->nlmsg_type == NLMSG_DONE || head->nlmsg_type == NLMSG_ERROR)
			{
				done = true;
				break;
			}
			const inet_diag_msg *connection = static_cast<const inet_diag_msg *>(NLMSG_DATA(head));
			// The box's end of a connection to the port: its peer is the port.
			if (ntohs(connection->id.idiag_dport) != port)
				continue;
			tcp_info info{};
			int length = int(head->nlmsg_len - NLMSG_LENGTH(sizeof(*connection)));
			for (const rtattr *attribute = reinterpret_cast<const rtattr *>(connection + 1); RTA_OK(attribute, length);
				 attribute = RTA_NEXT(attribute, length))
				if (attribute->rta_type == INET_DIAG_INFO)
					memcpy(&info, RTA_DATA(attribute), std::min(sizeof(info), size_t(RTA_PAYLOAD(attribute))));
			sample.sent += info.tcpi_bytes_received;
			sample.taken += info.tcpi_bytes_received - std::min<unsigned long long>(connection->idiag_rqueue,
															 info.tcpi_bytes_received);
			++sample.connections;
		}
	}
	close(fd);
}
} // namespace

FillSample sampleFill(pid_t pid, int streamPort, double at, unsigned long long logBytes)
{
	FillSample sample;
	sample.at = at;
	unsigned long long written = writtenBytes(pid);
	sample.written = written - std::min(written, logBytes);
	addConnections(streamPort, sample);
	return sample;
}

double heldBytes(const FillSample &sample)
{
	return double(sample.taken) - double(sample.written);
}

std::vector<FillSample> fillFrom(const std::vector<FillSample> &samples, double start)
{
	std::vector<FillSample> out;
	const FillSample *before = nullptr;
	for (const FillSample &s : samples)
		if (s.at <= start)
			before = &s;
	if (!before)
		return out;
	for (const FillSample &s : samples)
		if (s.at >= start)
		{
			FillSample f = s;
			f.at -= start;
			f.written = s.written - std::min(s.written, before->written);
			out.push_back(f);
		}
	return out;
}

const FillSample *fillAt(const std::vector<FillSample> &fill, double at)
{
	const FillSample *found = nullptr;
	for (const FillSample &s : fill)
		if (s.at <= at + 1e-6)
			found = &s;
	return found;
}

double timeToTarget(const std::vector<FillSample> &fill, size_t target)
{
	for (const FillSample &s : fill)
		if (heldBytes(s) >= double(target))
			return s.at;
	return -1;
}
