#pragma once
// A key and a self-signed certificate made on the spot, for servers on this machine: the
// certificate names 127.0.0.1 and localhost and is its own trust anchor, so a client verifies
// it with the certificate file as its CA file.
#include <string>

namespace service {

struct TlsIdentity {
  std::string certificatePem;
  std::string privateKeyPem;

  // A fresh P-256 key and a certificate valid for `days` days; false with a reason.
  static bool MakeSelfSigned(const std::string& commonName, int days, TlsIdentity& out,
                             std::string& error);
};

// Random bytes from the system's generator, as lowercase hexadecimal digits.
std::string RandomHex(size_t digits);
// Random base64url text of `length` characters.
std::string RandomBase64Url(size_t length);

// Writes text to path readable by the owner only; false on failure.
bool WritePrivateFile(const std::string& path, const std::string& text);

}  // namespace service
