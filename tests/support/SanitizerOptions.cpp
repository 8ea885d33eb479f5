// GCC 12's LeakSanitizer misreads the dynamic TLS blocks glibc 2.36 hands to
// libraries loaded later (Mesa's driver): its leak check at exit then reads
// a stray address and dies ("Tracer caught signal 11"), depending only on how
// the libraries happen to be laid out. Leave those blocks alone; every heap
// block is still checked.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
