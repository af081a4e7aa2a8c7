#!/usr/bin/env python3
"""TCP proxy on 127.0.0.1 that makes loopback look like a distant server: every byte arrives
half a round trip after it was sent, in each direction, and the first answer bytes of a new
connection are held one more round trip (the server's set-up). It counts the connections it
accepts into a file after each one. Usage: delay_proxy.py TARGET_PORT RTT_MS COUNT_FILE;
prints its port."""
import asyncio
import sys

target_port = int(sys.argv[1])
half = int(sys.argv[2]) / 2000.0
count_file = sys.argv[3]
accepted = 0


async def pump(reader, writer, extra_first):
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, chunk = await queue.get()
            if chunk is None:
                break
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(chunk)
            await writer.drain()
        writer.close()

    sender = asyncio.create_task(deliver())
    first = True
    try:
        while True:
            chunk = await reader.read(65536)
            if not chunk:
                break
            due = loop.time() + half + (2 * half if first and extra_first else 0)
            first = False
            queue.put_nowait((due, chunk))
    except (ConnectionError, OSError):
        pass
    queue.put_nowait((loop.time() + half, None))
    try:
        await sender
    except (ConnectionError, OSError):
        pass


async def handle(client_reader, client_writer):
    global accepted
    accepted += 1
    with open(count_file, "w") as out:
        out.write(str(accepted))
    server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    await asyncio.gather(pump(client_reader, server_writer, False), pump(server_reader, client_writer, True))


async def main():
    server = await asyncio.start_server(handle, "127.0.0.1", 0, backlog=512)
    print(server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
