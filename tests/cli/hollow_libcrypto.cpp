// A library with libcrypto's soname and none of its functions, found before OpenSSL's own.

extern "C" int servotune_hollow_libcrypto() {
  return 0;
}
