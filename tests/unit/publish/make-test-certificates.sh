#!/bin/sh
# Makes a test certificate authority and PFX files it issued, in folder $1
# (created when missing), with the password $2 (default "test-pass"):
#   ca.pem         the authority's certificate (for verifying signatures)
#   signer.pfx     a code-signing certificate with its key and the authority
#   server.pfx     a certificate with its key for servers only (serverAuth)
#   truncated.pfx  the first half of signer.pfx
set -e
dir=$1
pass=${2:-test-pass}
mkdir -p "$dir"
cd "$dir"
cat >ext.cnf <<'END'
[codesign]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
[server]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
END
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 \
    -subj "/CN=Orvexa Test Authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    2>/dev/null
for name in signer server; do
    ext=codesign
    [ "$name" = server ] && ext=server
    openssl req -newkey rsa:2048 -nodes -keyout "$name.key" -out "$name.csr" \
        -subj "/CN=Orvexa Test $name" 2>/dev/null
    openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
        -extfile ext.cnf -extensions "$ext" -out "$name.pem" 2>/dev/null
    openssl pkcs12 -export -inkey "$name.key" -in "$name.pem" -certfile ca.pem \
        -out "$name.pfx" -passout "pass:$pass"
done
size=$(wc -c <signer.pfx)
head -c $((size / 2)) signer.pfx >truncated.pfx
