/*
 * Makes key material and random text with OpenSSL, and writes text to files only the owner can
 * read. MakeSelfSigned fills in an X509 step by step, signs it with a key generated in the same
 * call, and turns both into PEM text through memory BIOs. It assigns to `out` only after every
 * checked step has succeeded, and reports failure as false with a reason. The two random text
 * functions throw std::runtime_error instead.
 */
#include "service/TlsIdentity.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace service {
namespace {

// Puts the OpenSSL free function into the deleter's type, so every early return below releases
// what was made so far. F must return void, which BIO_free_all does and BIO_free doesn't.
template <class T, void (*F)(T*)>
struct Free {
  void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Free<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Free<BIO, BIO_free_all>>;

// The pointer leads into the BIO's own buffer, so the text is copied out before the BIO goes away.
std::string Drain(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? std::string(data, static_cast<size_t>(n)) : std::string();
}

// The certificate is both issuer and subject in the context because it signs itself. The "hash"
// key identifier is computed from its public key, so the key must be set before this is called.
// X509_add_ext adds a copy, so ext is freed whether or not that worked.
bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

}  // namespace

bool TlsIdentity::MakeSelfSigned(const std::string& commonName, int days, TlsIdentity& out,
                                 std::string& error) {
  Key key(EVP_EC_gen("P-256"));
  if (!key) {
    error = "no key could be made";
    return false;
  }
  Cert cert(X509_new());
  unsigned char serial[16];
  if (!cert || RAND_bytes(serial, sizeof serial) != 1) {
    error = "no certificate could be made";
    return false;
  }
  // With the top bit clear, 127 random bits remain and the encoded number fits in 16 bytes.
  serial[0] &= 0x7F;  // a positive serial number
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Versions count from zero: 2 means v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  // Starting a minute in the past tolerates a client whose clock is slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(days) * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Ironpost development"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  // Copies the name, so it has to follow both entries above.
  X509_set_issuer_name(cert.get(), name);
  if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
      !AddExtension(cert.get(), NID_subject_key_identifier, "hash") ||
      !AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
    error = "the certificate's extensions could not be set";
    return false;
  }
  // The signature covers all the fields, so nothing in the certificate may change after this.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
    error = "the certificate could not be signed";
    return false;
  }
  Bio certBio(BIO_new(BIO_s_mem())), keyBio(BIO_new(BIO_s_mem()));
  if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), cert.get()) != 1 ||
      PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
          1) {
    error = "the certificate could not be written";
    return false;
  }
  out.certificatePem = Drain(certBio.get());
  out.privateKeyPem = Drain(keyBio.get());
  return true;
}

std::string RandomHex(size_t digits) {
  static const char* kHex = "0123456789abcdef";
  // Rounds up for odd counts: 5 digits take 3 bytes, which give 6 digits, and the resize drops the
  // last.
  std::string bytes((digits + 1) / 2, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) !=
      1)
    throw std::runtime_error("no random bytes");
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  out.resize(digits);
  return out;
}

std::string RandomBase64Url(size_t length) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string bytes(length, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(length)) != 1)
    throw std::runtime_error("no random bytes");
  std::string out;
  // 256 is a multiple of 64, so taking the low six bits favours no character.
  for (unsigned char b : bytes) out += kAlphabet[b & 63];
  return out;
}

bool WritePrivateFile(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode given to open applies only to a file it creates; this also narrows one that already
  // existed.
  fchmod(fd, 0600);
  size_t done = 0;
  while (done < text.size()) {
    // write may accept only part of the text, so each round continues from what is done.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Some write errors surface only at close, so its result counts too.
  return ::close(fd) == 0;
}

}  // namespace service
