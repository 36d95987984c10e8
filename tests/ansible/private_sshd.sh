# A private sshd for tests and benchmarks, sourced by them: its own host key, client key, config and
# known_hosts in a folder of the caller's, listening on loopback addresses only (127.0.0.x), key login
# only, stopped by stop_private_sshd. It never touches the system's sshd or its files.
# usage: start_private_sshd FOLDER PORT ADDRESS...    then: ssh_inventory_vars; stop_private_sshd

start_private_sshd() {
  local dir="$1" port="$2"
  shift 2
  local address
  for address in "$@"; do
    [[ "$address" =~ ^127\.0\.0\.[0-9]+$ ]] || { echo "private sshd: $address is not a 127.0.0.x address" >&2; return 1; }
  done
  sshd_dir="$dir" sshd_port="$port"
  mkdir -p "$dir"
  ssh-keygen -q -t ed25519 -N '' -C rigview-test-host -f "$dir/host_key"
  ssh-keygen -q -t ed25519 -N '' -C rigview-test-client -f "$dir/client_key"
  cp "$dir/client_key.pub" "$dir/authorized_keys"
  chmod 600 "$dir/authorized_keys"
  {
    echo "Port $port"
    for address in "$@"; do echo "ListenAddress $address"; done
    echo "HostKey $dir/host_key"
    echo "PidFile $dir/sshd.pid"
    echo "AuthorizedKeysFile $dir/authorized_keys"
    echo "AllowUsers $(id -un)"
    echo "PermitRootLogin prohibit-password"
    echo "PasswordAuthentication no"
    echo "KbdInteractiveAuthentication no"
    echo "PubkeyAuthentication yes"
    echo "UsePAM no"
    echo "StrictModes no"
    echo "MaxStartups 64:30:128"
    echo "MaxSessions 64"
    echo "Subsystem sftp internal-sftp"
  } > "$dir/sshd_config"
  : > "$dir/known_hosts"
  for address in "$@"; do echo "[$address]:$port $(cut -d' ' -f1,2 "$dir/host_key.pub")" >> "$dir/known_hosts"; done
  # Privilege separation wants this folder; Debian makes it only when its own service starts.
  [ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd
  /usr/sbin/sshd -t -f "$dir/sshd_config" || return 1
  /usr/sbin/sshd -f "$dir/sshd_config" -E "$dir/sshd.log" || return 1
  local tries
  for tries in $(seq 100); do
    if ssh_to "$1" true 2> /dev/null; then return 0; fi
    sleep 0.1
  done
  echo "private sshd: no answer on $1:$port: $(tail -5 "$dir/sshd.log")" >&2
  return 1
}

ssh_options() {
  echo "-F /dev/null -o IdentitiesOnly=yes -o IdentityFile=$sshd_dir/client_key -o UserKnownHostsFile=$sshd_dir/known_hosts -o StrictHostKeyChecking=yes -o BatchMode=yes -o ConnectTimeout=5"
}

ssh_to() {
  # shellcheck disable=SC2046
  ssh $(ssh_options) -p "$sshd_port" "$1" "${@:2}"
}

# The inventory variables that make Ansible use the private sshd.
ssh_inventory_vars() {
  echo "ansible_port=$sshd_port"
  echo "ansible_user=$(id -un)"
  echo "ansible_ssh_private_key_file=$sshd_dir/client_key"
  echo "ansible_ssh_common_args='$(ssh_options)'"
  echo "ansible_python_interpreter=/usr/bin/python3"
}

stop_private_sshd() {
  [ -n "${sshd_dir:-}" ] && [ -f "$sshd_dir/sshd.pid" ] || return 0
  local pid
  pid="$(cat "$sshd_dir/sshd.pid")"
  kill "$pid" 2> /dev/null || true
  rm -f "$sshd_dir/sshd.pid"
}
