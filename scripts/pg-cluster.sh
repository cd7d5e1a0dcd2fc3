# Sourced by scripts/test and scripts/bench: starts a throwaway PostgreSQL cluster on a
# free loopback port (as the postgres user, trust auth, in a temporary folder), exports
# QX_TEST_PG and stops the cluster when the calling script ends.
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"
PGTMP="$(mktemp -d /tmp/qxpg.XXXXXX)"
chmod 755 "$PGTMP"
AS_PG=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres:postgres "$PGTMP"
  AS_PG=(runuser -u postgres --)
fi
PORT="$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])')"
qx_stop_pg_cluster() {
  "${AS_PG[@]}" "$PGBIN/pg_ctl" -D "$PGTMP/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGTMP"
}
trap qx_stop_pg_cluster EXIT
"${AS_PG[@]}" "$PGBIN/initdb" -D "$PGTMP/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
"${AS_PG[@]}" "$PGBIN/pg_ctl" -D "$PGTMP/data" -l "$PGTMP/log" -w \
  -o "-p $PORT -k $PGTMP -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null
export QX_TEST_PG="host=127.0.0.1 port=$PORT user=postgres dbname=postgres"
# template databases of the run (tests/support/DbFixture.cpp), gone with the cluster
export QX_TEST_CACHE="$PGTMP/cache"
